#pragma once
// What the two frame controls share: a composite control whose one cell names a frame,
// with a locator toggle (the locator dialog, or a host frame handler chosen from the
// frame-creation menu) and an options button beside it. It holds the value as an IZQFrame,
// observes the object a frame stands on, follows the working frame while the dialog is
// open, and picks through the pick controller. Everything it reports goes out on the
// control's event interface, whose first six dispids both controls share.
//
// The control T derives CZQFrameControl<T, IFace> and gives:
//   static constexpr CZQFrameControlPolicy kPolicy;      the differences held as data
//   std::unique_ptr<CGXGridWnd> MakeCell();               its cell window, subclassed and set up
//   void InitOwnParts();                                  its own WM_INITDIALOG work, after the cell
//   void ApplyTypedText();                                the typed-text rule
//   std::optional<std::string> MakePickedFrame(const CZQFramePick&);  a pick's frame and text
//   void ShowObjectName(ITApiObj* object);               SetFrame's text for a frame on an object
//   void FocusCell();                                     setFocus's work on the cell itself
#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "HostApi.h"
#include "HostWindows.h"
#include "QFTran3D.h"
#include "ZQControls.h"
#include "common/CZQControlBase.h"
#include "common/CZQObjectObserver.h"
#include "common/CZQPickSinkDispatch.h"
#include "framework/ComPtr.h"
#include "framework/CompositeControl.h"
#include "framework/Connection.h"
#include "framework/Dispatch.h"
#include "frames/CZQFrameHandlerUtilities.h"
#include "frames/CZQObjectObservation.h"
#include "frames/CZQVtableDispatch.h"
#include "frames/CZQWorkingFrameRegistration.h"
#include "gridkit/CGXGridWnd.h"
#include "naming/CZQPickConnection.h"

class CUiZQLocatorDlg;

struct CZQFrameControlPolicy {
    UINT dialog;
    int gridItem;
    int toggleItem;
    int optionsItem;
    // The observer id is this prefix and the instance number; each control counts its own.
    const char* observerPrefix;
    // Dispid 8 (FrameHandlerDialogClosed) after a change from the dialog or a frame handler.
    bool firesDialogClosed;
    // The host display stands still while an object change is reported.
    bool freezesDisplayOnChange;
    // EnableWindow locks the cell again with the read-only flag (else always locked).
    bool enableRelocksWithFlag;
};

// The last pick as the host reports it.
struct CZQFramePick {
    ApiId id;
    bool graphic = false;
    QFTran3D at;  // the frame at the picked point, with graphic information
};

template <class T, class IFace>
class CZQFrameControl : public fw::Dispatch<IFace>,
                        public fw::CompositeControl<T>,
                        public CZQPickSinkDispatch,
                        public CZQVtableDispatch<IFrameHandlerEvents>,
                        public IZQLocatorDlgParent,
                        public CZQObjectObserver,
                        public CZQControlBase {
public:
    HRESULT FinalConstruct();
    void FinalRelease();
    // The pick controller's and the frame handler's event interfaces: the two sinks.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    static std::span<const fw::MessageEntry<T>> MessageMap();

    // Methods of both interfaces.
    STDMETHODIMP GetFrame(IZQFrame** ppFrame) override;
    STDMETHODIMP restoreSelection() override;
    STDMETHODIMP setApplication(IHBXApplication* pApplication) override;
    STDMETHODIMP setFocus() override;
    STDMETHODIMP setCursor(IPicture* pIPicture) override;
    STDMETHODIMP getString(BSTR* str) override;
    STDMETHODIMP setString(BSTR str) override;
    STDMETHODIMP EnableWindow(long bEnable) override;
    STDMETHODIMP SetFrame(IZQFrame* pFrame) override;
    STDMETHODIMP EnableAdvancedPick(long bAdvancedPick) override;
    STDMETHODIMP IsFrameHandlerOpened(long* bIsOn) override;
    STDMETHODIMP IsWindowEnabled(long* bIsEnabled) override;
    STDMETHODIMP SetPickProviders(IDispatchCollection* pTempSelectionClients) override;
    STDMETHODIMP SetCommandPickLevel(long newVal) override { return put_commandPickLevel(newVal); }
    STDMETHODIMP GetCommandPickLevel(long* pVal) override { return get_commandPickLevel(pVal); }

    // IZQLocatorDlgParent
    STDMETHODIMP OnDataChanged() override;
    STDMETHODIMP OnDlgClosed() override;
    STDMETHODIMP OnDlgSetFocus() override;
    STDMETHODIMP OnLocatorDlgCanceled() override;
    STDMETHODIMP FlipFrameX() override;
    STDMETHODIMP CreateFrameHandler() override;

    // IZQPickControlerEvents
    STDMETHODIMP Picked(IHBXSelectionInfo* pInfo) override;
    STDMETHODIMP Deactivated() override;

    // IFrameHandlerEvents
    STDMETHODIMP FrameApproved(IZQFrame* pFrame) override;
    STDMETHODIMP FrameHandlerCanceled() override;

    // CZQObjectObserver
    void OnObjectChanged(const ApiId& id) override;
    void OnObjectDeleted(const ApiId& id) override;
    void OnObjectRenamed(const ApiId& id) override;
    void OnWorkingFrameChanged() override;

    // From the cell window.
    void OnCellModified();
    void OnCellEndEdit();
    // The cell got the focus from outside, or was clicked while the focus was elsewhere.
    void OnCellFocus();
    void OnCellTabOut();
    void OnCellKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags);

    HWND WindowHandle() const noexcept { return fw::CompositeControlBase::WindowHandle(); }

protected:
    CZQFrameControl(const CLSID& clsid, const IID& events);
    ~CZQFrameControl() override;

    // The cell while its window lives; null before WM_INITDIALOG and after the dialog went.
    CGXGridWnd* Grid() const;
    std::string GetCellText() const;
    void SetCellText(const std::string& text);
    void ApplyCellStyle(const CGXStyle& style);
    HRESULT ApplyTypedTextGuarded();
    // The pick controller's transient-object switch, when the controller can be made.
    void EnablePickOfTransient(long bEnable);

    // Named steps of the rules.
    void StartObserving();
    void StopObserving() { m_observation.Stop(); }
    // The value becomes `frame` (null: none), observed from the next Publish.
    void ReplaceFrame(IZQFrame* frame);
    void Publish();
    void RefreshDialog();
    void SynchroniseDialog();
    void CloseDialog();
    bool MakeLocatorFrame(const QFTran3D& at);
    bool MakeSelfFrame(const ApiId& id);
    bool MakeSelfRelativeFrame(const ApiId& id, const QFTran3D& at);
    void MakeDefaultFrame();
    void ConvertToLocator();
    // The frame's transform; false without a frame or when it cannot be read.
    bool ReadFrame(IZQFrame* frame, QFTran3D& transform) const;

    void FireValidFrame() { this->Point(1).FireEvent(1, static_cast<IUnknown*>(m_pFrame.get())); }
    void FireInvalidFrame() { this->Point(1).FireEvent(2); }

    bool m_bReadOnly = false;
    fw::ComPtr<IZQFrame> m_pFrame;
    fw::ComPtr<IHBXApplication> m_pApp;
    long m_nRelative = 1;               // the dialog works relative to the working frame
    CUiZQLocatorDlg* m_pDlg = nullptr;  // deletes itself when its window is gone

private:
    std::optional<LRESULT> OnInitDialog(HWND focus, LPARAM init);
    std::optional<LRESULT> OnSetFocus(HWND losing);
    std::optional<LRESULT> OnSize(UINT type, SIZE client);
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);
    std::optional<LRESULT> OnCommand(WPARAM wp, LPARAM lp);

    void Layout();
    HRESULT OpenDialog();
    void ShowPickColour();
    void ResetColour();
    // The pick colour on, and the pick controller listening for this control.
    void ActivatePicking();
    // Dispid 8, where the control has it; the changed flag is cleared either way.
    void FireDialogClosed();
    void AdviseFrameHandler();
    // A running handler is let go without reporting back to this control.
    void EndFrameHandler();
    void UncheckToggle();
    bool ToggleChecked() const;
    void InitFrameHandlerUtilities();
    IZQLocatorDlgParent* LocatorParent() { return static_cast<IZQLocatorDlgParent*>(this); }

    std::unique_ptr<CGXGridWnd> m_pWnd;
    HWND m_hToggle = nullptr;
    HWND m_hOptions = nullptr;
    std::string m_strText;  // the cell text while there is no cell
    fw::ComPtr<IZQFrame> m_pSavedFrame;
    std::string m_strSavedText;
    CZQPickConnection m_pick;
    fw::Connection m_handlerEvents;
    CNttDialogTooltipHandler m_tooltips;
    CZQObjectObservation m_observation;
    bool m_bAdvancedPick = false;
    CZQFrameHandlerUtilities m_utilities;
    long m_bEnabled = TRUE;
    CZQWorkingFrameRegistration m_workingFrame;
    bool m_bChanged = false;

    static inline int s_nInstances = 0;
};
