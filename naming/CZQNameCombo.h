#pragma once
// The name combo: a composite control whose one editable drop-down cell shows the name of
// one host object. Its list pairs texts with host objects; the user chooses an entry,
// types a name (checked by a type validator on every change) or picks an object in a
// host viewer (checked and named). Refusals show in the error text window under the
// control and as events. It is also the inner control of the operation-name combo, which
// drives its error text window and disable style through three window messages.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ApiId.h"
#include "HostApi.h"
#include "ZQControls.h"
#include "common/CZQControlBase.h"
#include "common/CZQPickSinkDispatch.h"
#include "framework/Bstr.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"
#include "naming/CZQErrorText.h"
#include "naming/CZQPickConnection.h"

class CZQNameComboWnd;

// Messages of the control's dialog for a control that hosts it.
inline constexpr UINT kNameComboAnchorError = WM_USER + 1;        // lParam: the window the error text goes under
inline constexpr UINT kNameComboPlaceError = WM_USER + 2;         // lParam: x, y (signed 16-bit each)
inline constexpr UINT kNameComboDisableByReadOnly = WM_USER + 3;  // lParam: 0 disables the cell instead

class CZQNameCombo : public fw::Dispatch<IZQNameCombo>,
                     public fw::CompositeControl<CZQNameCombo>,
                     public CZQPickSinkDispatch,
                     public ISupportErrorInfo,
                     public CZQControlBase {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQNameCombo, IDispatch>, fw::ControlInterfaces,
                                          fw::Iface<ISupportErrorInfo>, fw::Iface<IZQPickControlerEvents>>;

    CZQNameCombo();
    ~CZQNameCombo() override;

    HRESULT FinalConstruct();
    void FinalRelease();
    // The pick sink also answers the pick controller's event dispinterface.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    static std::span<const fw::MessageEntry<CZQNameCombo>> MessageMap();

    // IZQNameCombo
    STDMETHODIMP AddString(BSTR str, ITApiObj* obj) override;
    STDMETHODIMP setString(BSTR str) override;
    STDMETHODIMP getString(BSTR* str) override;
    STDMETHODIMP get(ITApiObj** obj) override;
    STDMETHODIMP restoreSelection() override;
    STDMETHODIMP setApplication(IHBXApplication* pApplication) override;
    STDMETHODIMP setFocus() override;
    STDMETHODIMP setCursor(IPicture* pIPicture) override;
    STDMETHODIMP EnableWindow(long bEnable) override;
    STDMETHODIMP SetPickProviders(IDispatchCollection* pTempSelectionClients) override;
    STDMETHODIMP IsValidName(long* status) override;
    STDMETHODIMP setType(long existObj) override;
    STDMETHODIMP SetTypeValidator(IZQTypeValidator* pValidator) override;
    STDMETHODIMP SetObject(IMORBComparable* pObj) override;
    STDMETHODIMP get_commandPickLevel(long* pVal) override;
    STDMETHODIMP put_commandPickLevel(long newVal) override;
    STDMETHODIMP IsWindowEnabled(long* bIsEnabled) override;
    STDMETHODIMP Clear() override;
    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;
    // IZQPickControlerEvents: the pick sink
    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

    // Called by the grid window.
    void OnSelChange(int index, const std::string& text);
    void OnModify();
    void OnEndEdit();
    // The grid got the focus from outside, or was clicked while the focus was elsewhere.
    void OnGridFocus();
    void FireProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    std::optional<LRESULT> OnInitDialog(WPARAM, LPARAM);
    std::optional<LRESULT> OnSize(WPARAM, LPARAM);
    std::optional<LRESULT> OnMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnShowWindow(WPARAM, LPARAM);
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);
    std::optional<LRESULT> OnAnchorError(WPARAM, LPARAM);
    std::optional<LRESULT> OnPlaceError(WPARAM, LPARAM);
    std::optional<LRESULT> OnDisableByReadOnly(WPARAM, LPARAM);

    // The grid while its window lives; null before WM_INITDIALOG and after the dialog went.
    CZQNameComboWnd* Grid() const;
    void Layout();
    // An entry's text in the cell's choice list and the live drop-down list.
    void AppendEntryToGrid(const std::string& text);
    std::string GetCellText() const;
    void SetCellText(const std::string& text);
    void SetCellInterior(COLORREF colour);
    void SetPickFieldColour();
    // White, or grey while disabled.
    void ResetCellColour();
    void ClearRejectedText();
    void ShowErrorWindow(bool show) { m_errorText.Show(show, WindowHandle()); }
    // Reads the cell into m_strText and asks the validator; the error text follows.
    void ValidateText(long& status);
    // m_pObj becomes the object the validator makes from m_strText, or null.
    void ReplaceObjectFromText();

    void Fire_KillFocus() { Point(1).FireEvent(1); }
    void Fire_TypeValid() { Point(1).FireEvent(2); }
    void Fire_TypeInvalid() { Point(1).FireEvent(3); }
    void Fire_SelectedChange() { Point(1).FireEvent(4); }
    void Fire_setFocus() { Point(1).FireEvent(6); }
    void Fire_Pick(IHBXSelectionInfo* pInfo) { Point(1).FireEvent(7, static_cast<IUnknown*>(pInfo)); }

    bool m_bDisabled = false;
    std::unique_ptr<CZQNameComboWnd> m_pWnd;
    std::string m_strText;
    // Entry i: m_ids[i], m_names[i], line i of the cell's choice list, entry i of the list.
    std::vector<ApiId> m_ids;
    std::vector<fw::Bstr> m_names;
    fw::ComPtr<IHBXApplication> m_pApp;
    CZQPickConnection m_pick;
    fw::ComPtr<IZQTypeValidator> m_pValidator;
    CZQErrorText m_errorText;  // under this control, or under a hosting control's window
    bool m_bExistObj = true;
    fw::ComPtr<IMORBComparable> m_pObj;
    long m_bEnabled = TRUE;
    long m_bDisableByReadOnly = TRUE;
};
