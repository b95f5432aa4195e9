#pragma once
// The grid window under every numeric grid: the user's decimal separator, the number
// syntax of numeric cells, number text in and out, an integer-only switch, cell tool
// tips and an image list for cells that draw images.
//
// Number text inside the library is C-locale text ("." as the point), whatever the
// process locale; the user's separator is put in and taken out, as one whole string,
// only at the cell text.
#include "gridkit/CGXGridWnd.h"

#include <commctrl.h>

#include <string>

#include "framework/UniqueAny.h"

class CZQGridBase : public CGXGridWnd {
public:
    CZQGridBase();
    ~CZQGridBase() override;

    // Shows a number in display units in the cell with the owner's digits.
    virtual void SetValue(double value, ROWCOL row, ROWCOL col) = 0;
    // The cell's stored number; 0 when its text has none.
    virtual double GetValue(ROWCOL row, ROWCOL col);
    // Switches per-cell tool tips on; nothing here.
    virtual void EnableCellTips() {}

    std::string GetDecimalSeparator() const { return m_strDecimalSeparator; }
    // `digits` after the point with the user's separator; a negative count formats as "%g".
    std::string FormatValue(double value, int digits) const;
    // A cell text with the user's separator (or ".") read as a number; 0 when it has none.
    double ParseValue(const std::string& text) const;
    // The number syntax of numeric cells: digits, one separator, a leading "-"; the
    // separator is "." or, with `useLocaleSeparator`, the user's.
    bool IsValidNumber(const std::string& text, bool useLocaleSeparator) const;
    void SetCellTooltip(ROWCOL row, ROWCOL col, const std::string& text);
    // Refuses the separator in IsValidNumber.
    void SetIntegerOnly(bool integerOnly) { m_bIntegerOnly = integerOnly; }
    bool IsIntegerOnly() const { return m_bIntegerOnly; }
    // Every "." becomes the user's separator.
    void ToLocaleSeparator(std::string& text) const;
    // A shown cell text back to plain number text: the separator becomes ".", a prefix
    // before the number is blanked out and trimmed, a lone "." becomes "0".
    void CleanNumberText(std::string& text) const;
    HIMAGELIST GetImageList() const { return m_imageList.get(); }

    // One write of the library's own: the read-only lock lifted, then as it was.
    template <class Write>
    void WriteUnlocked(Write&& write) {
        const BOOL locked = GetParam()->IsLockReadOnly();
        GetParam()->SetLockReadOnly(FALSE);
        write();
        GetParam()->SetLockReadOnly(locked);
    }

    // The number at the start of C-locale number text; 0 when there is none.
    static double ToNumber(const std::string& text);

private:
    using UniqueImageList = fw::UniqueAny<fw::NullTraits<HIMAGELIST, ::ImageList_Destroy>>;

    UniqueImageList m_imageList;
    std::string m_strDecimalSeparator;
    bool m_bIntegerOnly = false;
};
