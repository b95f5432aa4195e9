#pragma once
// The name list: a composite control holding a list of host objects, one per row of a
// one-column grid, each row showing the object's name. Names are typed into the rows,
// objects picked in the host's viewers are added, and the host fills and reads the list.
// Every typed name and added object passes the type validator and a duplicate test;
// refusals show in the error text window under the control and as events.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "HostApi.h"
#include "ZQControls.h"
#include "common/CZQControlBase.h"
#include "common/CZQPickSinkDispatch.h"
#include "framework/CompositeControl.h"
#include "framework/Connection.h"
#include "framework/Dispatch.h"

class CLSQTextWindow;
class CZQListWnd;
class CZQPickSinkRelay;

class CZQNameList : public fw::Dispatch<IZQNameList>,
                    public fw::CompositeControl<CZQNameList>,
                    public CZQPickSinkDispatch,
                    public CZQControlBase {
public:
    using Interfaces =
        fw::InterfaceTable<fw::Iface<IZQNameList, IDispatch>, fw::ControlInterfaces, fw::Iface<IZQPickControlerEvents>>;

    CZQNameList();
    ~CZQNameList() override;

    HRESULT FinalConstruct();
    void FinalRelease();
    // The pick sink also answers the pick controller's event dispinterface.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    static std::span<const fw::MessageEntry<CZQNameList>> MessageMap();

    // IZQNameList
    STDMETHODIMP GetCount(int* pCount) override;
    STDMETHODIMP InsertString(int nIndex, BSTR str) override;
    STDMETHODIMP InsertObject(int nIndex, IMORBComparable* pObj) override;
    STDMETHODIMP Delete(int nIndex) override;
    STDMETHODIMP getString(int nIndex, BSTR* pStr) override;
    STDMETHODIMP GetObject(int nIndex, IMORBComparable** ppObj) override;
    STDMETHODIMP setFocus() override;
    STDMETHODIMP setCursor(IPicture* pIPicture) override;
    STDMETHODIMP setApplication(IHBXApplication* pApplication) override;
    STDMETHODIMP restoreSelection() override;
    STDMETHODIMP SetTypeValidator(IZQTypeValidator* pValidator) override;
    STDMETHODIMP IsDataValid(long* pValidObj) override;
    STDMETHODIMP EnableWindow(long bEnable) override;
    STDMETHODIMP GetSelectedObjects(IMORBComparableCollection** ppCollection) override;
    STDMETHODIMP get_commandPickLevel(long* pVal) override;
    STDMETHODIMP put_commandPickLevel(long newVal) override;
    STDMETHODIMP IsWindowEnabled(long* bIsEnabled) override;
    STDMETHODIMP FindObject(IMORBComparable* pObj, int* nIndex) override;
    STDMETHODIMP SetPickProviders(IDispatchCollection* pTempSelectionClients) override;
    // IZQPickControlerEvents: the pick sink
    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

    // Called by the grid window.
    // The validator, the default one made on first need; null only when that fails.
    IZQTypeValidator* Validator();
    bool GetPickFieldColour(COLORREF& colour) const;
    bool IsDisabled() const { return m_bDisabled; }
    void ShowError(const std::string& text);
    void HideError() { ShowErrorWindow(false); }
    void Fire_DataChanged() { Point(1).FireEvent(1); }
    void Fire_SelectionChange() { Point(1).FireEvent(3); }
    void Fire_TypeValid(long row) { Point(1).FireEvent(4, row); }
    void Fire_TypeInvalid(long row) { Point(1).FireEvent(5, row); }
    void FireProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
        Point(1).FireEvent(6, nMessage, nChar, nRepCnt, nFlags);
    }

private:
    std::optional<LRESULT> OnInitDialog(WPARAM, LPARAM);
    std::optional<LRESULT> OnSize(WPARAM, LPARAM);
    std::optional<LRESULT> OnMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnShowWindow(WPARAM, LPARAM);
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);

    // The grid while its window lives; null before WM_INITDIALOG and after the dialog went.
    CZQListWnd* Grid() const;
    void Layout();
    // The error text window to the control's bottom-left corner in its dialog parent.
    void PlaceErrorWindow();
    // The error text up or down as the control sees it; it shows only while the control does.
    void ShowErrorWindow(bool show);
    void UpdateErrorWindow(bool controlVisible);
    bool IsControlVisible() const;
    HRESULT EnsurePickControler();
    HRESULT AdvisePickControler();
    void UnadvisePickControler();

    void Fire_Picked(IHBXSelectionInfo* pInfo) { Point(1).FireEvent(2, static_cast<IUnknown*>(pInfo)); }

    bool m_bDisabled = false;
    std::unique_ptr<CZQListWnd> m_pWnd;
    fw::ComPtr<IHBXApplication> m_pApp;
    fw::ComPtr<IZQTypeValidator> m_pValidator;
    std::unique_ptr<CLSQTextWindow> m_pErrorWnd;
    bool m_bErrorShown = false;  // shown while the control is
    fw::ComPtr<IZQPickControler2> m_pPickControler;
    // What the controller holds in place of this object (see CZQPickSinkRelay), and its advise.
    fw::ObjectPtr<CZQPickSinkRelay> m_pPickSink;
    fw::Connection m_pickEvents;
    long m_bEnabled = TRUE;
};
