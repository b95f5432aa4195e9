#pragma once
// The operation-name combo: a thin wrapper around a name combo hosted in its dialog. Every
// name-combo method goes to the inner combo, six of its events come back as this control's
// own, and its error text shows under this control. Of its own it adds the host's task- and
// path-oriented viewers as pick providers and an entry for the operations root.
#include <optional>
#include <span>

#include "HostApi.h"
#include "ZQControls.h"
#include "common/CZQPickSinkDispatch.h"
#include "framework/CompositeControl.h"
#include "framework/Dispatch.h"
#include "framework/ModuleState.h"
#include "naming/CZQNameComboEventRelay.h"

class CZQOpNameCombo : public fw::Dispatch<IZQOpNameCombo>,
                       public fw::CompositeControl<CZQOpNameCombo>,
                       public CZQPickSinkDispatch,
                       public ISupportErrorInfo,
                       public CZQNameComboEventTarget {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQOpNameCombo, IDispatch, IZQNameCombo>, fw::ControlInterfaces,
                                          fw::Iface<ISupportErrorInfo>, fw::Iface<IZQPickControlerEvents>>;

    CZQOpNameCombo();
    ~CZQOpNameCombo();

    HRESULT FinalConstruct();
    void FinalRelease();
    // The relay sink also answers the pick controller's event dispinterface.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    static std::span<const fw::MessageEntry<CZQOpNameCombo>> MessageMap();

    // IZQNameCombo, forwarded to the inner combo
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
    // IZQOpNameCombo
    STDMETHODIMP SetDefualtOpPickProviders(IHBXViewerManager* pViewMng) override;
    STDMETHODIMP AddOperationRootToComboIfValid(IZQTypeValidator* pValidator) override;
    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;
    // IZQPickControlerEvents: relayed to the inner combo
    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

    // The inner combo's events.
    void OnInnerEvent(DISPID id, DISPPARAMS* params) override;

private:
    std::optional<LRESULT> OnInitDialog(WPARAM, LPARAM);
    std::optional<LRESULT> OnSize(WPARAM, LPARAM);
    std::optional<LRESULT> OnMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnKillFocus(WPARAM, LPARAM);

    // The inner combo's error text to this control's bottom-left corner in its dialog parent.
    void PlaceInnerErrorWindow();
    // Calls the inner combo; E_INVALIDARG without one.
    template <class Call>
    HRESULT Forward(Call&& call) {
        return fw::ComCall([&]() -> HRESULT { return m_pInner ? call(*m_pInner) : E_INVALIDARG; });
    }
    // Calls the inner combo's pick sink; E_INVALIDARG without one.
    template <class Call>
    HRESULT ForwardPickEvent(Call&& call);

    fw::ComPtr<IHBXApplication> m_pApp;
    fw::ComPtr<IZQNameCombo> m_pInner;
    fw::ComPtr<IZQTypeValidator> m_pValidator;
    HWND m_hInner = nullptr;  // the inner combo's own window
    fw::ObjectPtr<CZQNameComboEventRelay> m_pEvents;
};
