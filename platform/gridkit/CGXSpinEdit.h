#pragma once
// An edit field with an up and a down arrow at the cell's right edge. A press on an
// arrow steps the value by one within the cell's spin bounds (51014, 51015), wrapping
// past them when the cell's wrap flag is set, from the start value when the text is
// empty; held down, the arrow repeats. The arrows look pressed while held.
#include "gridkit/CGXArrowButton.h"
#include "gridkit/CGXEditControl.h"

#include <memory>
#include <optional>
#include <string>

class CGXSpinEdit : public CGXEditControl {
public:
    CGXSpinEdit(CGXGridCore* grid, WORD id = GX_IDS_CTRL_SPINEDIT);
    ~CGXSpinEdit() override;
    const char* GetControlClass() const override { return "CGXSpinEdit"; }

    void Init(ROWCOL row, ROWCOL col) override;
    void Refresh() override;
    void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL HitButton(const RECT& cell, POINT pt, CGXChild** child) const override;
    void OnPressButton(CGXChild* child) override;
    // One step (up or down arrow), then the grid hears of the click.
    void OnClickedButton(CGXChild* child) override;
    void OnButtonMouseMove(POINT pt) override;
    void OnReleaseButton() override;

    // Reads the spin settings from the cell's style and brings the open editor in step
    // (read-only state, place beside the arrows).
    void UpdateEditStyle();
    // Puts a subclass's own arrows in place of the kit's.
    void SetArrowButtons(std::unique_ptr<CGXUpArrowButton> up, std::unique_ptr<CGXDownArrowButton> down);
    CGXUpArrowButton* GetUpArrow() const { return m_pUp.get(); }
    CGXDownArrowButton* GetDownArrow() const { return m_pDown.get(); }

    // The settings of the cell, as UpdateEditStyle read them.
    const std::optional<double>& GetMinimum() const { return m_min; }
    const std::optional<double>& GetMaximum() const { return m_max; }
    const std::optional<double>& GetStartValue() const { return m_start; }
    bool IsWrap() const { return m_bWrap; }

    // Repetition while an arrow is held, in milliseconds.
    UINT m_nRepeatDelay = 400;
    UINT m_nRepeatInterval = 75;

protected:
    // The value one step on from `x` (`up` or down) as the settings have it; the start
    // value when `text` is empty and the cell has one.
    double SpinValue(const std::string& text, double x, bool up, double step) const;
    bool IsUpArrow(const CGXChild* child) const { return child && child == m_pUp.get(); }
    bool IsArrow(const CGXChild* child) const { return child && (IsUpArrow(child) || child == m_pDown.get()); }
    // Lays the arrows at the right edge of `cell`; answers the part left for the text.
    RECT LayoutArrows(const RECT& cell) const;
    void PlaceWindow() override;

private:
    static void CALLBACK OnRepeatTimer(HWND wnd, UINT, UINT_PTR id, DWORD);
    void StopRepeat();

    std::unique_ptr<CGXUpArrowButton> m_pUp;
    std::unique_ptr<CGXDownArrowButton> m_pDown;
    CGXChild* m_pHeld = nullptr;  // the arrow held down, repeating while the mouse is over it
    std::optional<double> m_min, m_max, m_start;
    bool m_bWrap = false;
};
