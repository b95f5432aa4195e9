// The window utilities on real windows: dialogs from templates, containers of other
// toolkits registered under their class names, real focus moves.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "support/HeldKey.h"
#include "HostWindows.h"
#include "common/WindowUtils.h"
#include "framework/UniqueAny.h"

// Found by argument lookup for RECT, which lives in the global namespace.
bool operator==(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }
// Lets a failed comparison print its rectangles as corners, for example (10,30)-(110,50), instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

using fw::UniqueWindow;

constexpr WORD kEdit = 0x0081;
// The window utilities tell a container by its class name, so an ordinary window registered under
// such a name is enough to stand for the toolkit.
constexpr char kFormsClass[] = "WindowsForms10.Window.8.app.0.2bf8098_r6_ad1";
constexpr char kWpfClass[] = "HwndWrapper[ZQ;;4d1a7c2e]";

// A container of another toolkit: it moves the focus itself on WM_NEXTDLGCTL, as those
// toolkits do, and records the item it was asked for.
std::vector<HWND> g_nextRequests;
// Takes wParam as the handle of the control to focus, so a request by direction, which carries no
// handle, would not fit here. Since the focus moves only through this message, the tests can
// compare the recorded request with where the focus ended up.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NEXTDLGCTL) {
        g_nextRequests.push_back(reinterpret_cast<HWND>(wp));
        ::SetFocus(reinterpret_cast<HWND>(wp));
        return 0;
    }
    return ::DefWindowProcA(hwnd, message, wp, lp);
}

// Registering a name a second time fails and changes nothing, and the result is ignored. Tests can
// therefore ask for the same class repeatedly; the first registration lasts as long as the
// process.
void RegisterContainerClass(const char* name) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ContainerProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
}

// The rectangle gives edges, not a size: {10, 30, 110, 50} makes a window 100 wide and 20 high,
// placed in the parent's client area for a child. For a child the menu argument carries the
// control id; a top-level window must leave it at 0, meaning no menu.
UniqueWindow MakeWindow(const char* cls, DWORD style, HWND parent, RECT r, int id = 0) {
    return UniqueWindow(::CreateWindowExA(0, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                          ::GetModuleHandleA(nullptr), nullptr));
}

// Three edits with tab stops; the first is where the focus starts.
UniqueWindow MakeDialog(DWORD style, HWND parent = nullptr) {
    DialogTemplate t(style | WS_VISIBLE, 200, 100);
    // Ids 1, 2 and 3 land at y = 30, 50 and 70 dialog units. The order they are added in is also
    // their tab order, which the expected focus ids rely on.
    for (WORD id = 1; id <= 3; ++id) t.Item(kEdit, id, WS_TABSTOP | WS_BORDER, 10, short(10 + 20 * id), 60, 12);
    return UniqueWindow(t.CreateModeless(parent));
}

// Three edits with tab stops in a top-level container window of `cls`.
UniqueWindow MakeContainer(const char* cls) {
    RegisterContainerClass(cls);
    UniqueWindow top = MakeWindow(cls, WS_OVERLAPPED | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    // The edits start at y = 30, 60 and 90, and creating them in id order makes that the tab order
    // as well.
    for (int id = 1; id <= 3; ++id)
        MakeWindow("EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP, top.get(), {10, 30 * id, 100, 30 * id + 20}, id)
            .release();  // destroyed with the container
    return top;
}

struct TabCase {
    const char* name;
    bool shift;
    int expectedFocusId;  // 0: the focus stays
    // The return value expected from TabOutOfControl.
    bool moved;
};

TEST(TabOutOfControl, ModalFrameDialogMovesFocusAndSetsFlag) {
    UniqueWindow dlg = MakeDialog(DS_MODALFRAME | WS_POPUP | WS_CAPTION);
    ASSERT_TRUE(dlg);
    // Both cases start from the middle edit, so each direction has a neighbour to go to and no
    // wrap-around is involved: 2 to 3 with Tab, 2 to 1 with Shift+Tab.
    for (const TabCase& c : {TabCase{"tab", false, 3, true}, TabCase{"shift-tab", true, 1, true}}) {
        SCOPED_TRACE(c.name);
        ::SetFocus(::GetDlgItem(dlg.get(), 2));
        zqtest::HeldKey shift(VK_SHIFT, c.shift);
        // Starts as false, the opposite of what is expected, so the function has to write it.
        bool inModalFrame = false;
        EXPECT_EQ(TabOutOfControl(::GetFocus(), &inModalFrame), c.moved);
        EXPECT_TRUE(inModalFrame);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.expectedFocusId);
    }
}

TEST(TabOutOfControl, ModelessDialogMovesFocusAndClearsFlag) {
    UniqueWindow dlg = MakeDialog(WS_POPUP);
    ASSERT_TRUE(dlg);
    ::SetFocus(::GetDlgItem(dlg.get(), 1));
    // Starts as true, so the check below fails unless the function clears it for a dialog without
    // a modal frame.
    bool inModalFrame = true;
    EXPECT_TRUE(TabOutOfControl(::GetFocus(), &inModalFrame));
    EXPECT_FALSE(inModalFrame);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 2);
}

TEST(TabOutOfControl, ControlDeepInsideModalDialogReachesTheDialog) {
    UniqueWindow dlg = MakeDialog(DS_MODALFRAME | WS_POPUP);
    // A panel between the dialog and the focused control, without a tab stop of its own.
    HWND panel = MakeWindow("STATIC", WS_CHILD | WS_VISIBLE, dlg.get(), {100, 0, 200, 100}).release();
    HWND inner = MakeWindow("EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP, panel, {0, 0, 50, 20}).release();
    ::SetFocus(inner);
    bool inModalFrame = false;
    // The direct parent is the panel, which has no modal frame, so the search has to climb one
    // level further.
    EXPECT_EQ(FindModalFrameAncestor(inner), dlg.get());
    EXPECT_TRUE(TabOutOfControl(inner, &inModalFrame));
    EXPECT_TRUE(inModalFrame);
    // Asks for a move to some other window inside the dialog and leaves open which one, so the
    // test does not depend on the tab order around the panel.
    EXPECT_TRUE(::IsChild(dlg.get(), ::GetFocus()));
    EXPECT_NE(::GetFocus(), inner);
}

TEST(TabOutOfControl, WindowsFormsHostInvertsDirection) {
    UniqueWindow host = MakeContainer(kFormsClass);
    for (const TabCase& c : {TabCase{"tab goes back", false, 1, true}, TabCase{"shift-tab goes on", true, 3, true}}) {
        SCOPED_TRACE(c.name);
        // The list is global and shared by the tests, so requests left from an earlier case would
        // spoil the count below.
        g_nextRequests.clear();
        ::SetFocus(::GetDlgItem(host.get(), 2));
        zqtest::HeldKey shift(VK_SHIFT, c.shift);
        bool inModalFrame = true;
        EXPECT_TRUE(TabOutOfControl(::GetFocus(), &inModalFrame));
        EXPECT_FALSE(inModalFrame);
        // One key press must lead to exactly one request. The container itself sets the focus when
        // it gets the message, so the requested item and the focused one must agree.
        ASSERT_EQ(g_nextRequests.size(), 1u);
        EXPECT_EQ(::GetDlgCtrlID(g_nextRequests[0]), c.expectedFocusId);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.expectedFocusId);
    }
}

TEST(TabOutOfControl, WpfHostIsLeftAlone) {
    UniqueWindow host = MakeContainer(kWpfClass);
    g_nextRequests.clear();
    HWND second = ::GetDlgItem(host.get(), 2);
    ::SetFocus(second);
    // Starts as true: even when no focus is moved, the flag must still be written.
    bool inModalFrame = true;
    EXPECT_FALSE(TabOutOfControl(second, &inModalFrame));
    EXPECT_FALSE(inModalFrame);
    EXPECT_TRUE(g_nextRequests.empty());
    EXPECT_EQ(::GetFocus(), second);
}

TEST(TabOutOfControl, NoContainerMovesNothing) {
    RegisterContainerClass("ZQPlainTop");
    // Has the same window procedure and the same three edits as the Windows Forms container above.
    // Only the class name differs, so the name alone decides whether the focus moves.
    UniqueWindow top = MakeContainer("ZQPlainTop");
    HWND first = ::GetDlgItem(top.get(), 1);
    ::SetFocus(first);
    bool inModalFrame = true;
    EXPECT_FALSE(TabOutOfControl(first, &inModalFrame));
    EXPECT_FALSE(inModalFrame);
    EXPECT_EQ(::GetFocus(), first);
}

TEST(FindHostContainerWindow, ClassNamesAndChildWindows) {
    UniqueWindow forms = MakeContainer(kFormsClass);
    UniqueWindow wpf = MakeContainer(kWpfClass);
    UniqueWindow dlg = MakeDialog(WS_POPUP);
    RegisterContainerClass("ZQPlainTop");
    UniqueWindow plain = MakeContainer("ZQPlainTop");
    // A child window of a Windows Forms class does not count; its top-level parent decides.
    HWND formsChild = MakeWindow(kFormsClass, WS_CHILD, plain.get(), {0, 0, 10, 10}).release();
    HWND inDialog = ::GetDlgItem(dlg.get(), 1);

    // The container counts as its own answer; the search begins with the window given and not with
    // its parent.
    EXPECT_EQ(FindHostContainerWindow(forms.get()), forms.get());
    EXPECT_EQ(FindHostContainerWindow(::GetDlgItem(forms.get(), 1)), forms.get());
    EXPECT_EQ(FindHostContainerWindow(::GetDlgItem(wpf.get(), 1)), wpf.get());
    EXPECT_EQ(FindHostContainerWindow(inDialog), dlg.get());
    // Neither the child's own class nor that of its top-level parent gives a match: the first is
    // ignored on a child, the second is unknown.
    EXPECT_EQ(FindHostContainerWindow(formsChild), nullptr);
    EXPECT_EQ(FindHostContainerWindow(nullptr), nullptr);
}

TEST(FindDialogParent, ModalFrameControlDialogOrDirectParent) {
    UniqueWindow modal = MakeDialog(DS_MODALFRAME | WS_POPUP);
    HWND panel = MakeWindow("STATIC", WS_CHILD | WS_VISIBLE, modal.get(), {0, 0, 100, 100}).release();
    HWND deep = MakeWindow("STATIC", WS_CHILD | WS_VISIBLE, panel, {0, 0, 10, 10}).release();
    // Two levels up, past a panel that is no dialog. The direct parent would be the wrong answer
    // here.
    EXPECT_EQ(FindDialogParent(deep), modal.get());

    // A composite control's child dialog: compared by its whole style value.
    HWND childDialog = MakeWindow("STATIC", 0, modal.get(), {0, 0, 50, 50}).release();
    ::SetWindowLongPtrA(childDialog, GWL_STYLE, kControlDialogStyle);
    HWND inChildDialog = MakeWindow("STATIC", WS_CHILD, childDialog, {0, 0, 10, 10}).release();
    // The child dialog wins over the modal-frame dialog it was created under.
    EXPECT_EQ(FindDialogParent(inChildDialog), childDialog);

    // Neither found: the direct parent.
    UniqueWindow plain = MakeDialog(WS_POPUP);
    // This dialog has no DS_MODALFRAME, so it is not found as a modal frame and is returned as the
    // plain parent.
    HWND inPlain = MakeWindow("STATIC", WS_CHILD, plain.get(), {0, 0, 10, 10}).release();
    EXPECT_EQ(FindDialogParent(inPlain), plain.get());
    UniqueWindow lone = MakeWindow("STATIC", WS_POPUP, nullptr, {0, 0, 10, 10});
    // With no parent even the last resort yields null, which callers have to expect.
    EXPECT_EQ(FindDialogParent(lone.get()), nullptr);
}

// A modal-frame dialog, optionally with a panel at (20,40) between it and the control;
// the control at (10,30)-(110,50) in its direct parent.
struct ControlInDialog {
    UniqueWindow dialog;
    // The two plain handles are not owned here. Their windows go when the dialog is destroyed, so
    // they are valid only while this object lives.
    HWND parent;
    HWND control;
    explicit ControlInDialog(bool throughPanel) {
        dialog = MakeDialog(DS_MODALFRAME | WS_POPUP);
        ::SetWindowPos(dialog.get(), nullptr, 300, 200, 400, 300, SWP_NOZORDER);
        parent = throughPanel ? MakeWindow("STATIC", WS_CHILD | WS_VISIBLE, dialog.get(), {20, 40, 320, 240}).release()
                              : dialog.get();
        control = MakeWindow("EDIT", WS_CHILD | WS_VISIBLE, parent, {10, 30, 110, 50}).release();
    }
};

TEST(GetControlRectInDialog, InTheDialogParentsClientCoordinates) {
    for (const bool throughPanel : {false, true}) {
        SCOPED_TRACE(throughPanel ? "panel between" : "direct child");
        ControlInDialog f(throughPanel);
        RECT r{};
        // The function returns the pointer it was given, so a call can be used directly as an
        // argument.
        EXPECT_EQ(GetControlRectInDialog(&r, f.control), &r);
        // With the panel between, its offset is added: 10 + 20 = 30 and 30 + 40 = 70 for the top
        // left corner, 130 and 90 for the bottom right.
        EXPECT_EQ(r, (throughPanel ? RECT{30, 70, 130, 90} : RECT{10, 30, 110, 50}));
    }
}

TEST(CreateErrorTextWindow, HiddenUnderTheControlInTheDialog) {
    for (const bool throughPanel : {false, true}) {
        SCOPED_TRACE(throughPanel ? "panel between" : "direct child");
        ControlInDialog f(throughPanel);
        std::unique_ptr<CLSQTextWindow> text = CreateErrorTextWindow(f.control);
        ASSERT_TRUE(text);
        const HWND hwnd = text->GetSafeHwnd();
        ASSERT_TRUE(hwnd);
        // The text belongs to the dialog even when the control sits in a panel, so the panel's
        // edges cannot clip it.
        EXPECT_EQ(::GetParent(hwnd), f.dialog.get());
        EXPECT_FALSE(::IsWindowVisible(hwnd));
        // The window's rectangle comes in screen coordinates and is mapped as two points into the
        // dialog's client area, the system the expected numbers are in.
        RECT r{};
        ::GetWindowRect(hwnd, &r);
        ::MapWindowPoints(nullptr, f.dialog.get(), reinterpret_cast<POINT*>(&r), 2);
        const int dx = throughPanel ? 20 : 0, dy = throughPanel ? 40 : 0;
        // The text starts at the control's lower left corner and is 200 by 20. For the direct
        // child that gives (10,50)-(210,70), with the panel (30,90)-(230,110).
        EXPECT_EQ(r, (RECT{10 + dx, 50 + dy, 210 + dx, 70 + dy}));
        EXPECT_EQ(text->GetText(), "You can not put\n Numbers\n in MORB");
        EXPECT_EQ(text->GetBkColor(), RGB(255, 255, 223));
        EXPECT_EQ(text->GetTextColor(), RGB(0, 0, 0));
        EXPECT_TRUE(text->IsMultiLine());
        // The returned object owns its window. Releasing it destroys the window while the dialog
        // still stands, so the dialog's end cannot be what removed it.
        text.reset();
        EXPECT_FALSE(::IsWindow(hwnd));
    }
}

TEST(CreateErrorTextWindow, NoneForAControlWithoutParent) {
    UniqueWindow lone = MakeWindow("EDIT", WS_POPUP, nullptr, {10, 30, 110, 50});
    EXPECT_EQ(CreateErrorTextWindow(lone.get()), nullptr);
}

TEST(FrameArray, RowByRowLayout) {
    // Each entry gets its own value, 10 * row + column + 0.5. Swapped rows and columns would put
    // 10.5 at a[1] instead of 1.5.
    QFTran3D t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(r, c) = 10.0 * r + c + 0.5;  // not symmetric
    double a[16] = {};
    TransformToArray(t, a);
    EXPECT_EQ(a[1], 1.5);   // (0,1)
    EXPECT_EQ(a[3], 3.5);   // (0,3): the translation's x
    EXPECT_EQ(a[4], 10.5);  // (1,0)
    EXPECT_EQ(a[14], 32.5);
    // Index i stands for row i / 4 and column i % 4, so a[6] is entry (1,2) with 12.5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a[i], 10.0 * (i / 4) + (i % 4) + 0.5) << i;

    QFTran3D back;
    ArrayToTransform(a, back);
    double again[16] = {};
    TransformToArray(back, again);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(again[i], a[i]) << i;
    // Reading one entry directly is needed because the round trip above would also pass if both
    // functions swapped rows and columns.
    EXPECT_EQ(back(2, 1), 21.5);

    double identity[16] = {};
    TransformToArray(QFTran3D{}, identity);
    // The diagonal of a 4 by 4 matrix sits at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(identity[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

TEST(Tolerance, RelativeNeverAbsolute) {
    struct Case {
        double a, b;
        bool nearly, greaterOrNearly;
    };
    // The tolerance scales with the values. 1e20 and 1e20 + 1e9 count as equal, since they differ
    // by one part in 1e11, while 0 and 1e-300 do not, since that tiny gap is the whole of the
    // larger value. In the last column a may be larger, as in 2 and 1, or nearly equal.
    const Case cases[] = {
        {0, 0, true, true},   {1, 1 + 1e-11, true, true}, {0, 1e-300, false, false},      {2, 1, false, true},
        {1, 2, false, false}, {1, 1 + 1e-12, true, true}, {1e20, 1e20 + 1e9, true, true}, {-1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(IsNearlyEqual(c.a, c.b), c.nearly);
        EXPECT_EQ(IsGreaterOrNearlyEqual(c.a, c.b), c.greaterOrNearly);
    }
}

}  // namespace
