/*
 * Keeps one frame value, the text in the cell and the open locator dialog in step, whichever side
 * changes the value. Most changes run the same way: ReplaceFrame stops observing and swaps the
 * value, a Make function may build a new frame, SetCellText names it, and Publish observes it,
 * fires event 1 and refreshes the dialog. Picking is a separate cycle, begun by ActivatePicking
 * and ended by restoreSelection or Deactivated. Teardown can run twice, in OnDestroy and again in
 * FinalRelease, so its steps must bear being repeated.
 */
#pragma once
// The bodies of CZQFrameControl; included by the .cpp of each frame control, which
// instantiates the template for itself.
#include <olectl.h>

#include <numbers>

#include "HostObjectModel.h"
#include "HostServices.h"
#include "common/CellColours.h"
#include "common/WindowUtils.h"
#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"
#include "frames/CUiZQLocatorDlg.h"
#include "frames/CZQFrameControl.h"
#include "naming/NameControlUtils.h"
#include "resources/resource.h"

namespace frame_control {

inline const CGXRange kCell(1, 1);

// The host display stands still for the length of a scope.
class FrozenDisplay {
public:
    // The flag is kept so that the destructor undoes only a freeze this object made.
    explicit FrozenDisplay(bool freeze) : m_bFrozen(freeze) {
        if (m_bFrozen) CApTwrRefreshManager::the().freezeDisplay();
    }
    ~FrozenDisplay() {
        if (m_bFrozen) CApTwrRefreshManager::the().unfreezeDisplay();
    }
    // A copy would unfreeze the display a second time for one freeze.
    FrozenDisplay(const FrozenDisplay&) = delete;
    FrozenDisplay& operator=(const FrozenDisplay&) = delete;

private:
    bool m_bFrozen;
};

// A null locator gives false, so callers can pass the result of a failed interface query straight
// in.
inline bool SetLocatorOf(IZQFrameLocator* locator, const QFTran3D& at) {
    CARRAY array{};
    TransformToArray(at, array);
    return locator && SUCCEEDED(locator->SetLocator(array));
}

// The pick cursor of the frame controls, from the library's resources. The system shares
// that cursor, so the picture must not destroy it.
inline fw::ComPtr<IPicture> FramePickCursor() {
    fw::ComPtr<IPicture> picture;
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_ICON;
    desc.icon.hicon = fw::LoadCursor(IDCUR_FRAMEPICK);
    // Either failure gives a null picture, and OnInitDialog then sets no cursor.
    if (!desc.icon.hicon || FAILED(::OleCreatePictureIndirect(&desc, IID_IPicture, FALSE, picture.put_void())))
        picture.reset();
    return picture;
}

}  // namespace frame_control

// The counter belongs to one instantiation of the template and only goes up, so ids are not reused
// within a control type. The first frame combo observes as "ZQFrameCombo_observer_ 0", the second
// as "ZQFrameCombo_observer_ 1".
template <class T, class IFace>
CZQFrameControl<T, IFace>::CZQFrameControl(const CLSID& clsid, const IID& events)
    : fw::CompositeControl<T>(clsid, T::kPolicy.dialog, &events),
      m_observation(this, T::kPolicy.observerPrefix + std::to_string(s_nInstances++)) {}

template <class T, class IFace>
CZQFrameControl<T, IFace>::~CZQFrameControl() = default;

template <class T, class IFace>
HRESULT CZQFrameControl<T, IFace>::FinalConstruct() {
    // The pick connection gets its sink before the base is set up; if that fails, the error is
    // returned and the base step is not run.
    FW_RETURN_IF_FAILED(m_pick.Create(static_cast<IZQPickControlerEvents*>(this)));
    return fw::CompositeControlBase::FinalConstruct();
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::FinalRelease() {
    fw::ModuleState state;
    // The controller's events no longer reach this object.
    m_pick.Detach();
    fw::CompositeControlBase::FinalRelease();  // the dialog goes first: WM_DESTROY lets go
    // Released without a window (never placed, or already gone): the same ends here.
    (void)restoreSelection();
    // Does nothing when OnDestroy already ended the handler, because GetHandler then finds none.
    EndFrameHandler();
    m_pick.Release();
    m_observation.Close();
    m_utilities.ReleaseCallback();
    m_utilities.SetApplication(nullptr);
    m_pApp.reset();
    m_pFrame.reset();
    m_pSavedFrame.reset();
    // The cell object is kept until here because its window goes with the dialog, and until then
    // Grid() looks through it.
    m_pWnd.reset();
}

template <class T, class IFace>
HRESULT CZQFrameControl<T, IFace>::QueryInterfaceExtra(REFIID riid, void** ppv) {
    return QueryPickEvents(riid, ppv);
}

template <class T, class IFace>
std::span<const fw::MessageEntry<T>> CZQFrameControl<T, IFace>::MessageMap() {
    using Self = CZQFrameControl;
    // The order matters: the first two entries stand before the base map so that this class sees
    // those messages first. A handler that returns nullopt leaves the message to the rest of the
    // map.
    static constexpr fw::MessageEntry<T> map[] = {
        fw::OnInitDialog<T>(&Self::OnInitDialog),
        // The composite control's own focus handling runs first, from the handler.
        fw::OnSetFocus<T>(&Self::OnSetFocus),
        fw::BaseMap<T>(),
        fw::OnSize<T>(&Self::OnSize),
        fw::On<T>(WM_DESTROY, &Self::OnDestroy),
        fw::On<T>(WM_COMMAND, &Self::OnCommand),
    };
    return map;
}

// ---------------------------------------------------------------- dialog

template <class T, class IFace>
std::optional<LRESULT> CZQFrameControl<T, IFace>::OnInitDialog(HWND, LPARAM) {
    T& self = static_cast<T&>(*this);
    const HWND dialog = WindowHandle();
    // The cell comes first, since the text, the control's own parts and Layout all work on it.
    m_pWnd = self.MakeCell();
    m_hToggle = ::GetDlgItem(dialog, T::kPolicy.toggleItem);
    m_hOptions = ::GetDlgItem(dialog, T::kPolicy.optionsItem);
    if (m_hToggle)
        ::SendMessageW(m_hToggle, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(fw::LoadIcon(IDI_LOCATOR)));
    // Only the text is written. The value behind it was worked out by the call that gave it.
    if (Grid()) SetCellText(m_strText);  // a text given before the control was placed
    self.InitOwnParts();
    // Advanced pick turned on before there were buttons: their icons now.
    if (m_bAdvancedPick) InitFrameHandlerUtilities();
    Layout();
    // Without a modal frame around the control, the toggle is taken out of the tab order.
    // OnSetFocus follows the same test when the focus comes in backwards.
    if (m_hToggle && !FindModalFrameAncestor(m_hToggle))
        ::SetWindowLongW(m_hToggle, GWL_STYLE, ::GetWindowLongW(m_hToggle, GWL_STYLE) & ~WS_TABSTOP);
    m_tooltips.AddToolTip(T::kPolicy.gridItem, fw::LoadString(IDS_TIP_SELECT_FRAME));
    m_tooltips.AddToolTip(T::kPolicy.toggleItem, fw::LoadString(IDS_TIP_CREATE_FRAME));
    m_tooltips.Attach(dialog);
    (void)m_workingFrame.Register(this, CZQWorkingFrameRegistration::kFrameEditPrefix, dialog, true);
    if (const fw::ComPtr<IPicture> cursor = frame_control::FramePickCursor()) (void)setCursor(cursor.get());
    // That earlier call found no cell and no buttons and could only store its flags. It is
    // repeated with the stored value to grey and lock what exists now.
    if (m_bReadOnly) (void)EnableWindow(m_bEnabled);  // disabled before it was placed
    return std::nullopt;                              // the base answers FALSE: the container gives the focus
}

// Chooses the child that gets the focus from the keys held down. Shift+Tab, Up or Left mean the
// user came in backwards and lead to the last child, but only inside a modal frame; Tab, Down or
// Right lead to the first child. With none of these keys, as after a click, the child that last
// had the focus gets it back.
template <class T, class IFace>
std::optional<LRESULT> CZQFrameControl<T, IFace>::OnSetFocus(HWND losing) {
    (void)this->BaseMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
    const HWND dialog = WindowHandle();
    const auto down = [](int key) { return ::GetKeyState(key) < 0; };
    const HWND first = ::GetWindow(dialog, GW_CHILD);
    HWND target = first;
    if ((down(VK_SHIFT) && down(VK_TAB)) || down(VK_UP) || down(VK_LEFT)) {
        if (FindModalFrameAncestor(m_hToggle) && first) target = ::GetWindow(first, GW_HWNDLAST);
    } else if (!down(VK_TAB) && !down(VK_DOWN) && !down(VK_RIGHT)) {
        const HWND remembered = this->RememberedFocus();
        // The remembered handle may belong to a window destroyed since, so it must still be a
        // window and still lie inside this dialog. Otherwise the first child is used and
        // remembered in its place.
        if (remembered && ::IsWindow(remembered) && ::IsChild(dialog, remembered)) target = remembered;
        else this->RememberFocus(first);
    }
    if (target) ::SetFocus(target);
    // The message is finished here. The base handling already ran above and must not run a second
    // time.
    return 0;
}

template <class T, class IFace>
std::optional<LRESULT> CZQFrameControl<T, IFace>::OnSize(UINT, SIZE) {
    Layout();
    return 0;
}

// Lets go of everything that ties the control to the host while its windows still exist.
// restoreSelection has to run before m_pick.Release, because it deactivates and disconnects
// through the controller that Release gives up. The saved frame and the cell object stay until
// FinalRelease.
template <class T, class IFace>
std::optional<LRESULT> CZQFrameControl<T, IFace>::OnDestroy(WPARAM, LPARAM) {
    (void)restoreSelection();
    (void)m_workingFrame.Remove();
    // A running handler holds this control through its connection, and the control it.
    EndFrameHandler();
    StopObserving();
    m_pFrame.reset();
    m_observation.Close();
    m_pick.Release();
    m_pApp.reset();
    m_utilities.SetApplication(nullptr);
    CloseDialog();
    m_utilities.ReleaseCallback();
    return 0;
}

template <class T, class IFace>
std::optional<LRESULT> CZQFrameControl<T, IFace>::OnCommand(WPARAM wp, LPARAM) {
    if (HIWORD(wp) != BN_CLICKED) return std::nullopt;
    if (LOWORD(wp) == T::kPolicy.toggleItem) {
        // The state read here is the one after the click: checked asks for an editor, unchecked
        // ends whichever is open, the dialog or a handler.
        if (ToggleChecked()) {
            (void)LocatorParent()->CreateFrameHandler();
        } else {
            CloseDialog();
            (void)m_utilities.Cancel();
        }
        return 0;
    }
    if (LOWORD(wp) == T::kPolicy.optionsItem) {
        // Both editors are ended before the menu appears, so that a choice made there starts with
        // nothing open. CreateFrameHandler does not open a second dialog while m_pDlg is set.
        CloseDialog();
        (void)m_utilities.Cancel();
        m_utilities.ShowMenu();
        return 0;
    }
    return std::nullopt;
}

// Places the cell on the left and the buttons on the right, all at full height. For a client area
// of 200 by 20 with advanced pick, the options button is 10 wide at x = 190, the toggle 20 wide at
// 169, and the cell 163 wide, which leaves a gap of 6. Without advanced pick the toggle stands at
// 180 and the cell is 174 wide.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::Layout() {
    const HWND dialog = WindowHandle();
    CGXGridWnd* grid = Grid();
    // EnableAdvancedPick can come before the control is placed. There is nothing to move then, and
    // OnInitDialog lays out later.
    if (!dialog || !grid || !m_hToggle) return;
    RECT rc{};
    ::GetClientRect(dialog, &rc);
    const int h = rc.bottom - rc.top;
    int width = 0;
    if (m_bAdvancedPick) {
        const int w = h / 2;
        if (m_hOptions) {
            ::MoveWindow(m_hOptions, rc.right - w, rc.top, w, h, TRUE);
            ::ShowWindow(m_hOptions, SW_SHOW);
        }
        ::MoveWindow(m_hToggle, rc.right - w - h - 1, rc.top, h, h, TRUE);
        width = rc.right - rc.left - w - h - 7;
    } else {
        if (m_hOptions) ::ShowWindow(m_hOptions, SW_HIDE);
        ::MoveWindow(m_hToggle, rc.right - h, rc.top, h, h, TRUE);
        width = rc.right - rc.left - h - 6;
    }
    // At 20 by 20 with advanced pick the sum is 20 - 10 - 20 - 7 = -17, which becomes 0.
    width = std::max(width, 0);  // a control too small for its buttons
    ::MoveWindow(grid->GetSafeHwnd(), rc.left, rc.top, width, h, TRUE);
    // The one row and column take the window's full size, so the cell fills the grid window.
    grid->SetRowHeight(1, 1, h);
    grid->SetColWidth(1, 1, width);
}

// The toggle's handle is not cleared when the dialog goes, so it is tested before use. BM_SETCHECK
// sends no BN_CLICKED, so unchecking here does not run OnCommand again.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::UncheckToggle() {
    if (m_hToggle && ::IsWindow(m_hToggle)) ::SendMessageW(m_hToggle, BM_SETCHECK, BST_UNCHECKED, 0);
}

template <class T, class IFace>
bool CZQFrameControl<T, IFace>::ToggleChecked() const {
    return m_hToggle && ::SendMessageW(m_hToggle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::InitFrameHandlerUtilities() {
    // Before the control is placed the window and both buttons are still null, which is why
    // OnInitDialog calls this again when advanced pick is already on.
    m_utilities.Init(LocatorParent(), m_pApp.get(), WindowHandle(), m_hToggle, m_hOptions);
}

// ---------------------------------------------------------------- cell

template <class T, class IFace>
CGXGridWnd* CZQFrameControl<T, IFace>::Grid() const {
    return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd.get() : nullptr;
}

template <class T, class IFace>
std::string CZQFrameControl<T, IFace>::GetCellText() const {
    CGXGridWnd* grid = Grid();
    return grid ? ReadOneCellText(*grid) : m_strText;
}

// Writes the member as well as the cell, so the text is there for GetCellText when no cell exists.
// m_bReadOnly is the lock the cell is left with after the write. No event is fired here; callers
// report the change themselves.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::SetCellText(const std::string& text) {
    m_strText = text;
    if (CGXGridWnd* grid = Grid())
        WriteUnlocked(*grid, m_bReadOnly, [&] { grid->SetValueRange(frame_control::kCell, text); });
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::ApplyCellStyle(const CGXStyle& style) {
    if (CGXGridWnd* grid = Grid())
        WriteUnlocked(*grid, m_bReadOnly, [&] { grid->SetStyleRange(frame_control::kCell, style, gxOverride); });
}

template <class T, class IFace>
HRESULT CZQFrameControl<T, IFace>::ApplyTypedTextGuarded() {
    // The same typed-text rule that setString applies, here for the cell's own edits.
    // OnCellModified has no caller to give the result to and drops it.
    return fw::ComCall([&]() -> HRESULT {
        static_cast<T&>(*this).ApplyTypedText();
        return S_OK;
    });
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnCellModified() {
    (void)ApplyTypedTextGuarded();
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnCellEndEdit() {
    this->Point(1).FireEvent(3);
}

// setFocus runs first, so picking is already on, where it is allowed, when the host receives event
// 4.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnCellFocus() {
    (void)setFocus();
    this->Point(1).FireEvent(4);
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnCellTabOut() {
    (void)restoreSelection();
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnCellKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) {
    this->Point(1).FireEvent(6, nMessage, nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------- frames

template <class T, class IFace>
bool CZQFrameControl<T, IFace>::ReadFrame(IZQFrame* frame, QFTran3D& transform) const {
    CARRAY array{};
    if (!frame || FAILED(frame->GetFrame(&array))) return false;
    ArrayToTransform(array, transform);
    return true;
}

// Only a frame that stands on an object is observed. A frame without IZQFrameObject, or one whose
// object or id cannot be had, is left unobserved without an error.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::StartObserving() {
    const auto object = m_pFrame ? m_pFrame.template try_query<IZQFrameObject>() : fw::ComPtr<IZQFrameObject>();
    fw::ComPtr<ITApiObj> reference;
    ApiId id;
    if (object && SUCCEEDED(object->GetObject(reference.put())) && reference && ITApiObj2ApiId(reference.get(), id))
        m_observation.Start(id);
}

// Observing stops before the swap, so that changes of the old object are not reported as changes
// of the new value. The caller starts it again, usually through Publish.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::ReplaceFrame(IZQFrame* frame) {
    StopObserving();
    m_pFrame = fw::ComPtr<IZQFrame>(frame);
}

// The last step of a change, once value and text are both set. Observing starts before the event
// goes out, and the dialog is refreshed after it, so it also shows a value the host sets from its
// handler.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::Publish() {
    StartObserving();
    FireValidFrame();
    RefreshDialog();
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::RefreshDialog() {
    if (m_bReadOnly) CloseDialog();
    else SynchroniseDialog();
}

// Shows the current frame in the open dialog, relative to the working frame when m_nRelative is
// set. With the working frame at (10, 0, 0), unrotated, a frame at (15, 0, 0) shows as (5, 0, 0).
// Without a readable frame it starts from a default transform.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::SynchroniseDialog() {
    if (!m_pDlg) return;
    QFTran3D frame;
    if (!ReadFrame(m_pFrame.get(), frame)) frame = QFTran3D();
    QFTran3D shown = frame;
    // A working frame the host cannot relate to leaves the dialog as it is.
    if (m_nRelative && !appGetLocationRelativeToWorkingFrame(frame, shown)) return;
    m_pDlg->SetValues(shown.getTranslation(), shown.getRotationRPY());
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::CloseDialog() {
    // Forgotten in OnDlgClosed: asked for from inside one of its own handlers, the dialog
    // goes only once they returned.
    if (m_pDlg) m_pDlg->DestroyWindow();
}

// The old value is dropped before the new one is made, so a false answer means there is no frame,
// or a new one that did not take its location. Observing has stopped and no event is fired; the
// caller reports the change.
template <class T, class IFace>
bool CZQFrameControl<T, IFace>::MakeLocatorFrame(const QFTran3D& at) {
    ReplaceFrame(nullptr);
    fw::ComPtr<IZQFrame> frame;
    if (FAILED(::CoCreateInstance(CLSID_CoZQLocatorFrame, nullptr, CLSCTX_ALL, IID_IZQFrame, frame.put_void())))
        return false;
    m_pFrame = frame;
    if (!frame_control::SetLocatorOf(frame.template try_query<IZQFrameLocator>().get(), at)) return false;
    SetCellText(fw::LoadString(IDS_FRAME));
    return true;
}

namespace frame_control {

// A new frame of `clsid` on the object of `id`; `made` holds it whether or not it took the
// object (the answer).
inline bool MakeObjectFrame(const CLSID& clsid, const ApiId& id, fw::ComPtr<IZQFrame>& made) {
    made.reset();
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IZQFrame, made.put_void()))) return false;
    const auto object = made.try_query<IZQFrameObject>();
    ITApiObj* raw = nullptr;
    if (!object || !ApiId2ITApiObj(id, raw)) return false;
    // The raw pointer comes with a reference of its own. Attaching takes that one over, so it is
    // released at the end of the scope.
    const auto reference = fw::ComPtr<ITApiObj>::attach(raw);
    return SUCCEEDED(object->SetObject(reference.get()));
}

}  // namespace frame_control

// Unlike MakeLocatorFrame this leaves the cell text alone, as the caller knows what to show for
// the object. The old value is gone even when the answer is false.
template <class T, class IFace>
bool CZQFrameControl<T, IFace>::MakeSelfFrame(const ApiId& id) {
    ReplaceFrame(nullptr);
    return frame_control::MakeObjectFrame(CLSID_CoZQSelfFrame, id, m_pFrame);
}

// True means that the frame stands on the object. A location it did not take does not change the
// answer.
template <class T, class IFace>
bool CZQFrameControl<T, IFace>::MakeSelfRelativeFrame(const ApiId& id, const QFTran3D& at) {
    ReplaceFrame(nullptr);
    if (!frame_control::MakeObjectFrame(CLSID_CoZQSelfRelativeFrame, id, m_pFrame)) return false;
    // The object first, then the location relative to it.
    (void)frame_control::SetLocatorOf(m_pFrame.template try_query<IZQFrameLocator>().get(), at);
    return true;
}

// In relative mode the new frame lies on the working frame, so the dialog opens with zeros: with
// the working frame at (10, 0, 0), the new frame is also at (10, 0, 0) and shows as (0, 0, 0). If
// the working frame cannot be read, no frame is made.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::MakeDefaultFrame() {
    QFTran3D at;  // absolute values start at the origin
    if (!m_nRelative || appGetWorkingFrameLocation(at)) (void)MakeLocatorFrame(at);
    Publish();
}

// Replaces the value by a free frame at the same place, which also ends observing and sets the
// general frame text. A frame that cannot be read is left as it is. No event is fired here.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::ConvertToLocator() {
    // A new frame object: one handed out earlier, or held in a list, keeps its value.
    if (QFTran3D at; ReadFrame(m_pFrame.get(), at)) (void)MakeLocatorFrame(at);
}

// ---------------------------------------------------------------- methods

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::GetFrame(IZQFrame** ppFrame) {
    // A null pointer is answered with S_OK here, while getString answers E_POINTER.
    if (!ppFrame) return S_OK;
    return fw::ComCall([&]() -> HRESULT { return m_pFrame.copy_to(ppFrame); });
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::getString(BSTR* str) {
    FW_RETURN_HR_IF_NULL(E_POINTER, str);
    return fw::ComCall([&]() -> HRESULT { return fw::NarrowToBstrOut(GetCellText(), str); });
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::setString(BSTR str) {
    return fw::ComCall([&]() -> HRESULT {
        SetCellText(fw::NarrowFromBstr(str));
        static_cast<T&>(*this).ApplyTypedText();
        return S_OK;
    });
}

// Takes over a frame from the host and names it in the cell: by its object's name when it stands
// on one, otherwise by the general frame text. If the object cannot be had, the old text stays.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::SetFrame(IZQFrame* pFrame) {
    return fw::ComCall([&]() -> HRESULT {
        ReplaceFrame(pFrame);
        // A null frame clears the value and ends observing. The text and the dialog stay as they
        // are, and no event goes out.
        if (!pFrame) return S_OK;
        if (const auto object = m_pFrame.template try_query<IZQFrameObject>()) {
            fw::ComPtr<ITApiObj> reference;
            if (SUCCEEDED(object->GetObject(reference.put())) && reference)
                static_cast<T&>(*this).ShowObjectName(reference.get());
        } else {
            SetCellText(fw::LoadString(IDS_FRAME));
        }
        Publish();
        return S_OK;
    });
}

// Picking needs the application: setFocus and OnDlgSetFocus start nothing without one. Giving one
// also turns advanced pick on; giving null does not turn it off.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::setApplication(IHBXApplication* pApplication) {
    return fw::ComCall([&]() -> HRESULT {
        m_pApp = fw::ComPtr<IHBXApplication>(pApplication);
        // Frame handlers started later get this application, whenever the menu was made.
        m_utilities.SetApplication(pApplication);
        if (pApplication) (void)EnableAdvancedPick(1);
        return S_OK;
    });
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::EnableAdvancedPick(long bAdvancedPick) {
    return fw::ComCall([&]() -> HRESULT {
        if (bAdvancedPick == static_cast<long>(m_bAdvancedPick)) return S_OK;
        m_bAdvancedPick = bAdvancedPick != 0;
        if (bAdvancedPick) InitFrameHandlerUtilities();
        Layout();
        return S_OK;
    });
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::IsFrameHandlerOpened(long* bIsOn) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsOn);
    return fw::ComCall([&]() -> HRESULT {
        fw::ComPtr<IFrameHandler> handler;
        *bIsOn = m_pDlg || m_utilities.GetHandler(handler) ? 1 : 0;
        return S_OK;
    });
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::IsWindowEnabled(long* bIsEnabled) {
    FW_RETURN_HR_IF_NULL(E_POINTER, bIsEnabled);
    *bIsEnabled = m_bEnabled;
    return S_OK;
}

// The flag is set before anything else because the steps below, and later writes to the cell,
// depend on it. Disabling closes the dialog but keeps the value and the text. The number passed in
// is stored unchanged and is what IsWindowEnabled returns.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::EnableWindow(long bEnable) {
    return fw::ComCall([&]() -> HRESULT {
        m_bReadOnly = bEnable == 0;
        if (CGXGridWnd* grid = Grid()) {
            // The lock the cell gets back after the write. With the policy set, as in the frame
            // combo, an enabled cell stays unlocked so the user can type; without it the cell is
            // locked again in both cases.
            const BOOL relock = T::kPolicy.enableRelocksWithFlag ? m_bReadOnly : TRUE;
            WriteUnlocked(*grid, relock, [&] {
                grid->SetStyleRange(frame_control::kCell,
                                    CGXStyle().SetReadOnly(m_bReadOnly).SetInterior(bEnable ? kWhite : kDisabledGrey),
                                    gxOverride);
            });
        }
        for (HWND button : {m_hToggle, m_hOptions})
            if (button) ::EnableWindow(button, bEnable != 0);
        if (m_bReadOnly) CloseDialog();
        else SynchroniseDialog();
        m_bEnabled = bEnable;
        return S_OK;
    });
}

// ---------------------------------------------------------------- picking

template <class T, class IFace>
void CZQFrameControl<T, IFace>::ShowPickColour() {
    if (COLORREF colour = 0; ReadPickFieldColour(m_pApp.get(), colour)) ApplyCellStyle(CGXStyle().SetInterior(colour));
    if (m_pDlg) m_pDlg->ShowPickColour();
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::ResetColour() {
    ApplyCellStyle(CGXStyle().SetInterior(kWhite));
    if (m_pDlg) m_pDlg->ResetColour();
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::ActivatePicking() {
    ShowPickColour();
    // The controller is activated only when Advise answers exactly S_OK. Any other answer, even a
    // success code, leaves it as it is.
    if (m_pick.Advise() == S_OK && m_pick.Controler()) (void)m_pick.Controler()->activate(m_pApp.get());
}

// Starts picking for this control, and is also run when the dialog opens, is cancelled, or a frame
// handler ends. Without an application, or when read-only, only the command pick level is applied.
// restoreSelection undoes both parts.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::setFocus() {
    return fw::ComCall([&]() -> HRESULT {
        if (m_pApp && !m_bReadOnly) {
            static_cast<T&>(*this).FocusCell();
            ActivatePicking();
        }
        ApplyCommandPickLevel();
        return S_OK;
    });
}

// Ends picking when the user tabs out and when the control is torn down. Without a controller only
// the pick level is restored, so a repeated call does no harm. The sink stays connected until
// deactivate has returned.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::restoreSelection() {
    return fw::ComCall([&]() -> HRESULT {
        if (m_pick.Controler()) {
            (void)m_pick.Controler()->deactivate();
            ResetColour();
            (void)m_pick.Unadvise();
        }
        RestorePickLevel();
        return S_OK;
    });
}

// The controller stopped by itself, so it is not told to deactivate. The rest matches
// restoreSelection: the colour, the connection and the pick level.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::Deactivated() {
    return fw::ComCall([&]() -> HRESULT {
        ResetColour();
        const HRESULT hr = m_pick.Unadvise();
        RestorePickLevel();
        return hr;
    });
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::setCursor(IPicture* pIPicture) {
    return fw::ComCall([&]() -> HRESULT {
        // The controller is made on demand, so a cursor can be set before any picking. If it
        // cannot be made the cursor is dropped and the call still succeeds.
        if (SUCCEEDED(m_pick.EnsureControler())) (void)m_pick.Controler()->setCursor(pIPicture);
        return S_OK;
    });
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::EnablePickOfTransient(long bEnable) {
    if (SUCCEEDED(m_pick.EnsureControler())) (void)m_pick.Controler()->EnablePickOfTransientObj(bEnable);
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::SetPickProviders(IDispatchCollection* pTempSelectionClients) {
    return fw::ComCall([&]() -> HRESULT {
        // Unlike setCursor, this tells the caller when there is no controller to take the
        // providers.
        if (FAILED(m_pick.EnsureControler())) return E_POINTER;
        return m_pick.Controler()->SetPickProviders(pTempSelectionClients);
    });
}

// Turns a pick into the new value. A running frame handler is cancelled first, even if the pick is
// then refused with E_FAIL. MakePickedFrame sets the frame and returns its text, or nothing to
// refuse the pick. The host gets event 1 from Publish before event 5, so it can already read the
// new frame when it hears of the pick.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::Picked(IHBXSelectionInfo* pInfo) {
    return fw::ComCall([&]() -> HRESULT {
        (void)m_utilities.Cancel();
        if (m_bReadOnly) return E_FAIL;
        CApPickWrapperObject last;
        if (!pInfo || !CApSelWrapper::the().getLastPickFromSelectionInfo(pInfo, last)) return E_FAIL;
        CZQFramePick pick;
        (void)last.getObjId(pick.id);  // no object: an invalid id
        pick.graphic = last.hasGraphicInfo();
        // Without graphic information the pick has no point, and `at` keeps its default transform.
        if (pick.graphic) {
            QFTran3F at;
            if (!last.getFrameWithFixedNormal(m_pApp.get(), at)) return E_FAIL;
            pick.at = QFTran3D(at);
        }
        const std::optional<std::string> text = static_cast<T&>(*this).MakePickedFrame(pick);
        if (!text) return E_FAIL;
        SetCellText(*text);
        Publish();
        this->Point(1).FireEvent(5, static_cast<IUnknown*>(pInfo));
        return S_OK;
    });
}

// ---------------------------------------------------------------- frame handlers

template <class T, class IFace>
void CZQFrameControl<T, IFace>::AdviseFrameHandler() {
    fw::ComPtr<IFrameHandler> handler;
    if (m_utilities.GetHandler(handler))
        (void)m_handlerEvents.Advise(handler.get(), IID_IFrameHandlerEvents, static_cast<IFrameHandlerEvents*>(this));
}

// The connection is cut before the cancel. Otherwise FrameHandlerCanceled could run and call
// setFocus, which would start picking again in a control that is being torn down. Since that
// method is bypassed, the handler is released here instead.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::EndFrameHandler() {
    fw::ComPtr<IFrameHandler> handler;
    if (!m_utilities.GetHandler(handler)) return;
    (void)m_handlerEvents.reset();
    (void)m_utilities.Cancel();
    m_utilities.ReleaseHandler();
}

// Opens the editor the toggle asks for. Without advanced pick that is the locator dialog; with it
// the menu's mode decides, and ID_FRAME_SIXVALUES stands for the same dialog. The result stays
// E_FAIL when the dialog is already open.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::CreateFrameHandler() {
    return fw::ComCall([&]() -> HRESULT {
        HRESULT hr = E_FAIL;
        if (!m_bAdvancedPick) return m_pDlg ? hr : OpenDialog();
        // A handler is given the current frame to start from, so one is made first when there is
        // none.
        if (!m_pFrame) MakeDefaultFrame();
        const long mode = m_utilities.GetMode();
        if (mode != ID_FRAME_SIXVALUES) {
            // Only a handler this call started is advised: a running one already is.
            hr = m_utilities.CreateFrameHandler(mode, m_pFrame.get());
            if (SUCCEEDED(hr)) AdviseFrameHandler();
        } else if (!m_pDlg) {
            hr = OpenDialog();
        }
        SetCellText(fw::LoadString(IDS_FRAME));
        return hr;
    });
}

// A handler may approve more than once. Each approval fires event 1, while the changed flag waits
// for FrameHandlerCanceled, which then reports the end once.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::FrameApproved(IZQFrame* pFrame) {
    return fw::ComCall([&]() -> HRESULT {
        ReplaceFrame(pFrame);
        FireValidFrame();
        m_bChanged = true;
        return S_OK;
    });
}

// Runs when the handler ends, also after an approval. Without a connection the answer is E_FAIL,
// but the handler is still released, the toggle unchecked and picking started again. Event 8
// follows only if a frame was approved.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::FrameHandlerCanceled() {
    return fw::ComCall([&]() -> HRESULT {
        const HRESULT hr = m_handlerEvents ? m_handlerEvents.reset() : E_FAIL;
        m_utilities.ReleaseHandler();
        UncheckToggle();
        (void)setFocus();
        if (m_bChanged) FireDialogClosed();
        return hr;
    });
}

// ---------------------------------------------------------------- locator dialog

template <class T, class IFace>
HRESULT CZQFrameControl<T, IFace>::OpenDialog() {
    // An unchecked toggle means that no dialog is wanted: an open one is closed, and the answer is
    // a failure because nothing was opened.
    if (!ToggleChecked()) {
        if (!m_pDlg) return E_FAIL;
        CloseDialog();
        return E_FAIL;
    }
    // Saved for OnLocatorDlgCanceled, before a default frame is made below, so that cancelling can
    // go back to having no frame. With advanced pick on, CreateFrameHandler has already made the
    // default frame, and that one is saved.
    m_pSavedFrame = m_pFrame;
    m_strSavedText = GetCellText();
    if (!m_pFrame) MakeDefaultFrame();
    auto dialog = std::make_unique<CUiZQLocatorDlg>();
    dialog->SetLocatorParent(LocatorParent());
    RECT toggle{};
    ::GetWindowRect(m_hToggle, &toggle);
    // Screen coordinates: just under the toggle and one pixel to its left. A toggle with left edge
    // 169 and bottom edge 20 puts the dialog at (168, 21).
    dialog->SetPosition(toggle.left - 1, toggle.bottom + 1);
    if (!dialog->Create(nullptr)) {
        // No window: nothing is open, and the toggle says so.
        UncheckToggle();
        return E_FAIL;
    }
    // Set before setFocus and SynchroniseDialog below, since both reach the dialog through m_pDlg.
    m_pDlg = dialog.release();  // from now on it deletes itself
    ::ShowWindow(m_pDlg->WindowHandle(), SW_SHOW);
    (void)setFocus();
    SynchroniseDialog();
    return S_OK;
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::OnDataChanged() {
    return fw::ComCall([&]() -> HRESULT {
        if (!m_pDlg) return S_OK;
        // Makes a new frame object for each edit, even when the value is a locator frame already.
        // The saved frame therefore keeps its place, and a cancel can bring it back.
        ConvertToLocator();
        const auto locator = m_pFrame ? m_pFrame.template try_query<IZQFrameLocator>() : fw::ComPtr<IZQFrameLocator>();
        if (!locator) return S_OK;
        QFVec3D translation, angles;
        m_pDlg->GetValues(translation, angles);
        QFTran3D at(translation, angles, QFTran3D::RotationRPY);
        // The dialog's values are relative, but the frame stores an absolute location. With an
        // unrotated working frame at (10, 0, 0), an entry of (5, 0, 0) is stored as (15, 0, 0). If
        // the conversion fails no event goes out.
        if (QFTran3D absolute; m_nRelative) {
            if (!appGetAbsoluteLocationFromRelativeToWorkingFrameLocation(at, absolute)) return S_FALSE;
            at = absolute;
        }
        if (!frame_control::SetLocatorOf(locator.get(), at)) return S_FALSE;
        // The dialog is not refreshed, because the values came from it.
        FireValidFrame();
        m_bChanged = true;
        return S_OK;
    });
}

template <class T, class IFace>
void CZQFrameControl<T, IFace>::FireDialogClosed() {
    // Cleared before the event, so that anything the host does from its handler finds no change
    // still waiting to be reported.
    m_bChanged = false;
    if (T::kPolicy.firesDialogClosed) this->Point(1).FireEvent(8);
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::OnDlgClosed() {
    return fw::ComCall([&]() -> HRESULT {
        UncheckToggle();
        // Forgotten before event 8 goes out, so a host that asks IsFrameHandlerOpened from its
        // handler no longer finds the dialog.
        m_pDlg = nullptr;
        // Closing is also reported when nothing changed and the value is still the saved object,
        // as after a cancel. If the dialog opened without a frame and only the default one was
        // made, the two differ and no event is fired.
        if (m_bChanged || m_pFrame.get() == m_pSavedFrame.get()) FireDialogClosed();
        return S_OK;
    });
}

// Starts picking as setFocus does, but leaves the cell and the command pick level alone, as the
// focus is now in the dialog.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::OnDlgSetFocus() {
    return fw::ComCall([&]() -> HRESULT {
        if (m_pApp && !m_bReadOnly) ActivatePicking();
        return S_OK;
    });
}

// Puts back the text and frame that OpenDialog saved. ReplaceFrame stopped observing, so a valid
// frame is observed again and reported with event 1; with none, or an invalid one, event 2 tells
// the host. The changed flag is cleared so that the discarded edits do not count when the dialog
// closes.
template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::OnLocatorDlgCanceled() {
    return fw::ComCall([&]() -> HRESULT {
        SetCellText(m_strSavedText);
        ReplaceFrame(m_pSavedFrame.get());
        if (m_pFrame && IsValidFrameObject(m_pFrame.get())) {
            StartObserving();
            FireValidFrame();
        } else {
            FireInvalidFrame();
        }
        m_bChanged = false;
        (void)setFocus();
        return S_OK;
    });
}

template <class T, class IFace>
STDMETHODIMP CZQFrameControl<T, IFace>::FlipFrameX() {
    return fw::ComCall([&]() -> HRESULT {
        QFTran3D frame;
        if (!ReadFrame(m_pFrame.get(), frame)) return E_FAIL;
        // A half turn about x, given as roll pi with pitch and yaw 0: it takes y to -y and z to
        // -z. Flipping twice brings the frame back.
        const QFTran3D flipped = frame * QFTran3D(QFVec3D{std::numbers::pi, 0, 0}, QFTran3D::RotationRPY);
        if (const auto locator = m_pFrame.template try_query<IZQFrameLocator>()) {
            CARRAY array{};
            TransformToArray(flipped, array);
            const HRESULT hr = locator->SetLocator(array);  // the frame object changes in place
            FireValidFrame();
            RefreshDialog();
            return hr;
        }
        // A frame without a locator interface cannot be turned in place. A free frame replaces it,
        // so its object is no longer observed and the cell shows the general frame text.
        if (!MakeLocatorFrame(flipped)) return E_FAIL;
        FireValidFrame();
        RefreshDialog();
        return S_OK;
    });
}

// ---------------------------------------------------------------- object observer

template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnObjectChanged(const ApiId&) {
    const frame_control::FrozenDisplay frozen(T::kPolicy.freezesDisplayOnChange);
    FireValidFrame();
    RefreshDialog();
}

// Keeps the last place of the frame, if it can still be read, as a free frame, so the value no
// longer depends on the object. The host gets no event for this.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnObjectDeleted(const ApiId&) {
    ConvertToLocator();
}

// Only the text changes. The frame is the same, so no event is fired, and the old text stays if
// the new name cannot be read.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnObjectRenamed(const ApiId& id) {
    if (std::string name; apiWmObjGetDisplayName(id, name)) SetCellText(name);
}

// Only an open dialog with relative values depends on the working frame; the stored value is not
// touched.
template <class T, class IFace>
void CZQFrameControl<T, IFace>::OnWorkingFrameChanged() {
    if (m_nRelative && m_pDlg) m_pDlg->OnWorkingFrameMoved();
}
