#pragma once
// The combo cell window of the name combo: its hooks go to the owning control.
#include "naming/CZQComboWnd.h"

class CZQNameCombo;

class CZQNameComboWnd : public CZQComboWnd {
public:
    CZQNameComboWnd() = default;

    // The drop-down list is what AddString and DeleteString made, never the choice list.
    void Initialize(CZQNameCombo* owner);

    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, POINT pt) override;

protected:
    void OnSelChange(int index, const std::string& text) override;
    void OnModify() override;
    void OnEndEdit() override;
    void OnSetFocus() override;
    void OnTabOut() override;
    void OnKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    CZQNameCombo* m_pOwner = nullptr;  // not owned
};
