#pragma once
// The combo cell of the frame combo: its hooks go to the owning control; typed edits that
// leave the whole text selected count as modifications too.
#include <string>

#include "naming/CZQComboWnd.h"

class CZQFrameCombo;

class CZQFrameComboWnd : public CZQComboWnd {
public:
    CZQFrameComboWnd() { m_bNotifyEditChange = true; }

    // The drop-down list is what AddString and DeleteString made, never the choice list.
    void Initialize(CZQFrameCombo* owner);
    // Entry `index` selected in the cell's drop-down list.
    void SelectEntry(int index);

    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;
    BOOL DoLButtonDown(UINT flags, POINT pt) override;
    BOOL DoLButtonUp(UINT flags, POINT pt) override;
    BOOL DoLButtonDblClk(UINT flags, POINT pt) override;

protected:
    void OnSelChange(int index, const std::string& text) override;
    void OnModify() override;
    void OnEndEdit() override;
    void OnSetFocus() override;
    void OnTabOut() override;
    void OnKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    // A click on a control its client disabled is swallowed.
    bool Disabled() const;

    CZQFrameCombo* m_pOwner = nullptr;  // not owned
};
