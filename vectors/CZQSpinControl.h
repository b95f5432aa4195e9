#pragma once
// The cell control of every numeric cell (id 103): the kit's spin edit with the library's
// numbers. Steps and bounds in display units come from the cell's attributes; the editor
// shows and accepts the user's decimal separator and refuses what is not a number;
// whoever asks for the current text gets plain number text ("." as the point).
#include "gridkit/CGXSpinEdit.h"
#include "vectors/CZQArrowButton.h"

class CZQGridBase;

class CZQSpinControl : public CGXSpinEdit {
public:
    CZQSpinControl(CZQGridBase* grid, WORD id);
    const char* GetControlClass() const override { return "CZQSpinControl"; }

    // Arrows of cells other than the current one are drawn unpressed.
    void SetArrowsFollowCurrentCell(bool follow) { m_bArrowsFollowCurrentCell = follow; }

    void SetActive(BOOL active) override;
    BOOL OnValidate() override;
    void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL GetCurrentText(std::string& text) override;
    void SetCurrentText(const std::string& text) override;
    BOOL GetControlText(std::string& text, ROWCOL row, ROWCOL col, const char* value, const CGXStyle& style) override;
    BOOL SetControlText(ROWCOL row, ROWCOL col, const std::string& text, UINT flags, const CGXStyle* oldStyle) override;
    // One step by the cell's step within its spin bounds, written through the grid.
    void OnClickedButton(CGXChild* child) override;
    // A number with the user's separator, or one whose separator is being typed.
    BOOL ValidateString(const std::string& text) override;

private:
    // The text is a number but for the last characters of a separator still being typed.
    bool EndsInUnfinishedSeparator(const std::string& text) const;
    // A shown prefix before two blanks is no part of the number being edited.
    void DropShownPrefix();

    CZQGridBase* m_pNumbers;  // not owned: the grid
    CZQUpArrowButton* m_pUpArrow = nullptr;
    CZQDownArrowButton* m_pDownArrow = nullptr;
    bool m_bArrowsFollowCurrentCell = false;
};
