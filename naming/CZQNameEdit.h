#pragma once
// The name edit: a composite control whose one grid cell shows the name of one host
// object. A typed name is checked by a type validator on every change and turned into an
// object; an object picked in a host viewer (through a pick controller) is checked and
// named. Refusals show in the error text window under the control and as events.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "HostApi.h"
#include "ZQControls.h"
#include "common/CZQControlBase.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"
#include "common/CZQPickSinkDispatch.h"
#include "naming/CZQErrorText.h"
#include "naming/CZQPickConnection.h"
#include "validators/IZQNameResolvingValidator.h"

class CZQEditWnd;

class CZQNameEdit : public fw::Dispatch<IZQNameEdit2>,
                    public fw::CompositeControl<CZQNameEdit>,
                    public CZQPickSinkDispatch,
                    public CZQControlBase {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQNameEdit2, IDispatch, IZQNameEdit>, fw::ControlInterfaces,
                                          fw::Iface<IZQPickControlerEvents>>;

    CZQNameEdit();
    ~CZQNameEdit() override;

    HRESULT FinalConstruct();
    void FinalRelease();
    // The pick sink also answers the pick controller's event dispinterface.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    static std::span<const fw::MessageEntry<CZQNameEdit>> MessageMap();

    // IZQNameEdit
    STDMETHODIMP setString(BSTR str) override;
    STDMETHODIMP getString(BSTR* str) override;
    STDMETHODIMP get(ITApiObj** obj) override;
    STDMETHODIMP setType(long existObj) override;
    STDMETHODIMP setApplication(IHBXApplication* pApplication) override;
    STDMETHODIMP restoreSelection() override;
    STDMETHODIMP setFocus() override;
    STDMETHODIMP EnableWindow(long bEnable) override;
    STDMETHODIMP setCursor(IPicture* pIPicture) override;
    STDMETHODIMP IsValidName(long* status) override;
    // IZQNameEdit2
    STDMETHODIMP SetTypeValidator(IZQTypeValidator* pValidator) override;
    STDMETHODIMP SetPickProviders(IDispatchCollection* pTempSelectionClients) override;
    STDMETHODIMP SetPickConverter(IZQPickConverter* pPickConverter) override;
    STDMETHODIMP GetComparableObj(IMORBComparable** ppObj) override;
    STDMETHODIMP get_commandPickLevel(long* pVal) override;
    STDMETHODIMP put_commandPickLevel(long newVal) override;
    STDMETHODIMP SetObject(IMORBComparable* pObj) override;
    STDMETHODIMP IsWindowEnabled(long* bIsEnabled) override;
    STDMETHODIMP CreateErrorWindow(long show) override;
    STDMETHODIMP EnablePickOfTransientObj(long bEnable) override;
    // IZQPickControlerEvents: the pick sink
    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

    // Called by the grid window.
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

    // The grid while its window lives; null before WM_INITDIALOG and after the dialog went.
    CZQEditWnd* Grid() const;
    void Layout();
    std::string GetCellText() const;
    void SetCellText(const std::string& text);
    void SetCellInterior(COLORREF colour);
    void SetPickFieldColour();
    void ResetCellColour();
    void ClearRejectedText();
    // The error text up or down as the control sees it; it shows only while the control does.
    void ShowErrorWindow(bool show) { m_errorText.Show(show, WindowHandle()); }
    HRESULT ValidateText(long& status, IZQNameResolvingValidator* resolving = nullptr,
                         fw::ComPtr<IMORBComparable>* object = nullptr);
    void ReplaceObjectFromText();

    void Fire_KillFocus() { Point(1).FireEvent(1); }
    void Fire_TypeValid() { Point(1).FireEvent(3); }
    void Fire_TypeInvalid() { Point(1).FireEvent(4); }
    void Fire_setFocus() { Point(1).FireEvent(5); }
    void Fire_Pick(IHBXSelectionInfo* pInfo) { Point(1).FireEvent(6, static_cast<IUnknown*>(pInfo)); }

    std::string m_strText;
    fw::ComPtr<IMORBComparable> m_pObj;
    std::unique_ptr<CZQEditWnd> m_pWnd;
    fw::ComPtr<IHBXApplication> m_pApp;
    CZQPickConnection m_pick;
    bool m_bExistObj = true;
    bool m_bDisabled = false;
    bool m_bModified = false;
    std::string m_strLastText;
    fw::ComPtr<IZQTypeValidator> m_pValidator;
    CZQErrorText m_errorText;
    long m_bEnabled = TRUE;
    long m_bShowErrorWnd = TRUE;
};
