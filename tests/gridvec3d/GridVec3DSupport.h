/*
 * Hosts the control in a window and drives its grid with synchronous window messages, so a test
 * can compare what the cells show with what the interface returns and which events came. SetUp
 * hands a fresh AxHost to Place, which fetches the interface, the window handles and the event
 * sink from it. A test that wants another container calls Remove and then Place again. The typing
 * helpers send to whichever window has the focus, so a click or setFocus has to come first. Values
 * reads through COM, while Shown and ShownXYZ read the editor's text.
 */
#pragma once
// The three-value vector grid in a real container (atl.dll's AtlAxWin) on the weld cell:
// the control comes from the registry and the DLL's class factory; its events reach a
// real COM sink that records them in order.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AxHost.h"
#include "DialogTemplate.h"
#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "host/HostTestScene.h"
#include "nameedit/NameEditSupport.h"
#include "support/RecordingSink.h"

namespace gridvec3d {

inline constexpr wchar_t kGridVec3DClsid[] = L"{3F2BAD94-C4FB-11D2-94FF-00104B1615FE}";
// Child id under which Place looks up the grid inside the control's dialog.
inline constexpr int kGridItem = 201;
inline constexpr DISPID kProcessKeys = 13;
// Pi / 180: angles cross the interface in radians and show in degrees, so 30 * kDegree is about
// 0.5236.
inline constexpr double kDegree = 0.017453292519943295;

inline constexpr zqtest::EventName kEvents[] = {
    {1, "OnGridChangeX"}, {2, "OnGridChangeY"}, {3, "OnGridChangeZ"}, {4, "OnGridScrollX"}, {5, "OnGridScrollY"},
    {6, "OnGridScrollZ"}, {7, "OnGridModifyX"}, {8, "OnGridModifyY"}, {9, "OnGridModifyZ"}, {10, "setFocus"},
    {11, "Pick"},         {12, "KillFocus"},    {13, "ProcessKeys"},
};

using Seq = std::vector<std::string>;
using nameedit::LastErrorText;
using nameedit::WindowOf;

// Before, the grid, after: in that tab order, in a dialog of its own.
struct GridInDialog {
    static constexpr WORD kEditAtom = 0x0081;
    static constexpr int kBefore = 1, kAfter = 3;
    // Declared before host, so a host still held here is destroyed before the dialog that contains
    // its window.
    fw::UniqueWindow dialog;
    std::unique_ptr<AxHost> host;
    GridInDialog() {
        DialogTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 120);
        t.Item(kEditAtom, kBefore, WS_TABSTOP | WS_BORDER, 10, 10, 60, 12);
        t.Item(kEditAtom, kAfter, WS_TABSTOP | WS_BORDER, 10, 90, 60, 12);
        dialog.reset(t.CreateModeless(nullptr));
        // Created after both edits, the control's window would come last in the tab order; the
        // SetWindowPos below moves it to just behind kBefore.
        host = std::make_unique<AxHost>(kGridVec3DClsid, dialog.get(), 0, RECT{10, 30, 310, 56});
        ::SetWindowPos(host->axWindow, ::GetDlgItem(dialog.get(), kBefore), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
};

class GridVec3DTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }
    void SetUp() override {
        WeldCell::SetUp();
        Place(
            std::make_unique<AxHost>(kGridVec3DClsid, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 26}));
    }
    void TearDown() override { Remove(); }

    // Takes ownership of the host. A failed ASSERT leaves only this function: called from SetUp it
    // keeps the test body from running, called from a test body it does not stop the test.
    void Place(std::unique_ptr<AxHost> where) {
        host = std::move(where);
        ASSERT_EQ(host->created, S_OK);
        ASSERT_EQ(host->control->QueryInterface(IID_IZQGridVec3D, vec.put_void()), S_OK);
        dialog = WindowOf(host->control.get());
        ASSERT_TRUE(dialog);
        grid = ::GetDlgItem(dialog, kGridItem);
        ASSERT_TRUE(grid);
        // Each Place makes a new sink, so events of an earlier host do not mix with those of the
        // new one.
        ASSERT_EQ(fw::MakeObject<zqtest::RecordingSink>(recorder, DIID__IZQGridVec3DEvents, kEvents), S_OK);
        ASSERT_EQ(recorder->Advise(host->control.get()), S_OK);
    }
    // Lets go of the interface before the host that carries the control. It may run twice, as when
    // a test calls it and TearDown follows; dialog and grid keep their old handles until the next
    // Place.
    void Remove() {
        vec.reset();
        host.reset();
    }

    void FocusGrid() { ::SetFocus(grid); }
    void Type(const std::string& text) {
        // The cast keeps a character above 127 from being sign-extended into a huge WPARAM.
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void SelectAll() { ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1); }
    // Sends the key-down alone and says nothing about modifiers; a test that needs Shift must hold
    // it separately.
    void Key(UINT key) { ::SendMessageA(::GetFocus(), WM_KEYDOWN, key, 1); }
    void Leave() { ::SetFocus(host->frame ? host->frame.get() : ::GetParent(host->axWindow)); }
    // The open editor's text.
    std::string Shown() {
        HWND edit = ::GetFocus();
        // With the focus elsewhere, falls back to the grid's Edit child. FindWindowExA finds
        // hidden windows too, hence the visibility test below; with no visible editor the answer
        // is an empty string.
        if (!::IsChild(grid, edit)) edit = ::FindWindowExA(grid, nullptr, "Edit", nullptr);
        char text[128] = {};
        if (edit && ::IsWindowVisible(edit)) ::GetWindowTextA(edit, text, sizeof text);
        return text;
    }
    // The three texts, read by a double-click in each cell; the focus then leaves.
    std::array<std::string, 3> ShownXYZ() {
        std::array<std::string, 3> texts;
        for (int col = 0; col < 3; ++col) {
            // Opening the next cell also ends the edit in the one before, so reading the texts
            // moves the focus and can log events.
            DoubleClick(col);
            texts[col] = Shown();
        }
        Leave();
        return texts;
    }
    POINT CellCentre(int col) const {
        RECT r{};
        ::GetClientRect(grid, &r);
        const int width = (r.right - r.left) / 3;
        // A third of the way into the column, not half, to keep clear of the spin arrow at its
        // right edge: in a client area 300 wide, column 1 gives x = 133.
        return POINT{col * width + width / 3, (r.bottom - r.top) / 2};
    }
    void Click(int col) {
        const POINT at = CellCentre(col);
        ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // Opens the cell's editor.
    void DoubleClick(int col) {
        Click(col);
        const POINT at = CellCentre(col);
        ::SendMessageA(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // A spin arrow of column `col` (0 for X).
    void ClickArrow(int col, bool up) {
        RECT r{};
        ::GetClientRect(grid, &r);
        const int width = (r.right - r.left) / 3;
        // Three pixels inside the column's right edge, near the top for up and near the bottom for
        // down: with columns 100 wide, column 0 gives x = 97.
        const POINT at{(col + 1) * width - 3, up ? r.top + 3 : r.bottom - 4};
        // The message carries client coordinates, but the real cursor is moved there too, so that
        // code asking for the cursor position gets the same point.
        POINT screen = at;
        ::ClientToScreen(grid, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    QFVec3D Values() {
        // Starts at -1 so that a getter which answers S_OK without writing its result stands out.
        QFVec3D v{-1, -1, -1};
        EXPECT_EQ(vec->getX(&v.x), S_OK);
        EXPECT_EQ(vec->getY(&v.y), S_OK);
        EXPECT_EQ(vec->getZ(&v.z), S_OK);
        return v;
    }
    HWND ErrorWindow() const {
        // Climbs from the dialog's parent to the top and takes the first ancestor with a
        // HostTextWindow as direct child; null when there is none.
        for (HWND w = ::GetParent(dialog); w; w = ::GetParent(w))
            if (HWND text = ::FindWindowExA(w, nullptr, "HostTextWindow", nullptr)) return text;
        return nullptr;
    }
    bool ErrorShown() const { return ErrorWindow() && ::IsWindowVisible(ErrorWindow()); }
    // Leaves out ProcessKeys, so expected sequences need not list an entry for key handling.
    Seq Events() const { return recorder->LogWithout(kProcessKeys); }

    std::unique_ptr<AxHost> host;
    fw::ComPtr<IZQGridVec3D> vec;
    HWND dialog = nullptr;
    HWND grid = nullptr;
    fw::ObjectPtr<zqtest::RecordingSink> recorder;
};

inline void ExpectNear(const QFVec3D& actual, const QFVec3D& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace gridvec3d
