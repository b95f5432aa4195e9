/*
 * Gives tests a live frame control in a window, along with helpers to drive it and read back what
 * it did. A traits struct supplies the class id, the interface ids and the child window ids, and
 * the fixture template is written once against those names. SetUp goes through Place, which takes
 * over the container, to Bind, which finds the windows and advises a recorder. From then on input
 * goes in as window messages or COM calls, and results come out through the event log, the frame
 * and the text. Remove undoes Place, so a test can call the pair again with another container.
 */
#pragma once
// The frame controls in a real container (atl.dll's AtlAxWin) on the weld cell: the control
// comes from the registry and the DLL's class factory; its events reach a real COM sink
// that records them in order, each ValidFrame with the frame's translation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AxHost.h"
#include "DialogTemplate.h"
#include "HostApi.h"
#include "HostObjectModel.h"
#include "HostSim.h"
#include "QFTran3D.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/TextConv.h"
#include "host/HostTestScene.h"
#include "nameedit/NameEditSupport.h"
#include "support/Counted.h"
#include "support/PressButton.h"
#include "support/PumpMessages.h"
#include "support/RecordingSink.h"

namespace framecontrols {

inline constexpr wchar_t kFrameEditClsid[] = L"{10306269-0FB4-11D4-A4B7-00104B17FDD6}";
inline constexpr wchar_t kFrameComboClsid[] = L"{DB53B25B-A8B9-11D3-A492-00104B17FDD6}";
inline constexpr int kLocatorGrid = 214, kLocatorFlip = 221;
inline constexpr DISPID kProcessKeys = 6;
inline const std::string kFrameText = "\xD7\xF8\xB1\xEA\xCF\xB5";  // "坐标系" in code page 936

using Seq = std::vector<std::string>;
using nameedit::WindowOf;

// A frame's 16 values, rounded, and its translation as the log shows it.
inline bool ReadFrame(IUnknown* frame, QFTran3D& transform) {
    fw::ComPtr<IZQFrame> f;
    CARRAY values{};
    if (!frame || FAILED(frame->QueryInterface(IID_IZQFrame, f.put_void())) || FAILED(f->GetFrame(&values)))
        return false;
    // The values arrive row by row, so value 7 lands in (1, 3), the Y translation. On a false
    // return the transform is left as the caller passed it.
    for (int i = 0; i < 16; ++i) transform(i / 4, i % 4) = values[i];
    return true;
}
inline std::string FrameText(const VARIANT& v) {
    QFTran3D t;
    // Anything that cannot deliver 16 values falls back to the default text. That is how a frame
    // standing on no object yet gets logged as "ValidFrame(object)" instead of with numbers.
    if (v.vt != VT_UNKNOWN || !ReadFrame(v.punkVal, t)) return zqtest::DefaultArgumentText(v);
    char text[96];
    // Rounding to three decimals keeps numeric noise out of the log: 449.9996 becomes 450000 after
    // scaling and rounding, then prints as "450", so tests can compare whole strings.
    std::snprintf(text, sizeof text, "%g %g %g", std::round(t(0, 3) * 1000) / 1000, std::round(t(1, 3) * 1000) / 1000,
                  std::round(t(2, 3) * 1000) / 1000);
    return text;
}

// One table serves both controls' event interfaces; the recorder and ReleaseProbe look names up
// here by dispatch id.
inline constexpr zqtest::EventName kEvents[] = {
    {1, "ValidFrame"}, {2, "InvalidFrame"},           {3, "KillFocus"},  {4, "setFocus"},
    {5, "Picked"},     {kProcessKeys, "ProcessKeys"}, {7, "ListChoice"}, {8, "FrameHandlerDialogClosed"},
};

// Both traits structs must offer the same member names, because the fixture uses nothing else to
// tell the two controls apart.
struct EditTraits {
    using Interface = IZQFrameEdit;
    static constexpr const wchar_t* clsid = kFrameEditClsid;
    static constexpr int gridItem = 209, toggleItem = 212, optionsItem = 222;
    static const IID& Iid() { return IID_IZQFrameEdit; }
    static const IID& Events() { return DIID__IZQFrameEditEvents; }
};
struct ComboTraits {
    using Interface = IZQFrameCombo;
    static constexpr const wchar_t* clsid = kFrameComboClsid;
    static constexpr int gridItem = 206, toggleItem = 215, optionsItem = 219;
    static const IID& Iid() { return IID_IZQFrameCombo; }
    static const IID& Events() { return DIID__IZQFrameComboEvents; }
};

// The frame's object id ("" for a frame on no object or no frame).
inline std::string ObjectOf(IUnknown* frame) {
    fw::ComPtr<IZQFrameObject> object;
    fw::ComPtr<ITApiObj> reference;
    if (!frame || FAILED(frame->QueryInterface(IID_IZQFrameObject, object.put_void())) ||
        FAILED(object->GetObject(reference.put())))
        return {};
    return nameedit::IdOf(reference.get());
}

inline HWND LocatorDialog() {
    // The search covers top-level windows of the standard dialog class on the whole desktop, so
    // the class alone proves little. The value grid's id and visibility pick out the locator
    // dialog; a hidden one counts as closed.
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = ::FindWindowExW(nullptr, w, L"#32770", nullptr))
        if (::GetDlgItem(w, kLocatorGrid) && ::IsWindowVisible(w)) return w;
    return nullptr;
}

// The observer id of the last object observer registered, from the host's call log.
inline std::string LastObserverId() {
    std::string id;
    for (const HostCall& call : hostsimCallLog()) {
        if (call.op != "apitObjCreateObserver") continue;
        // The id is the last quoted piece of the arguments: the final quote ends it and the quote
        // before that starts it. From "a", "b" this takes b. With no quotes, or a single one, the
        // check below fails and the earlier id stays.
        const size_t end = call.args.rfind('"'), start = call.args.rfind('"', end - 1);
        if (start != std::string::npos && end > start) id = call.args.substr(start + 1, end - start - 1);
    }
    return id;
}
// Whether the host holds an observer of that id on the object.
inline bool Observed(const char* object, const std::string& observerId) {
    ApiBaseObserverAct* found = nullptr;
    return apitObjGetObserver(ApiId(object), ApiObjObserverId(observerId), found);
}
inline std::string WorkingFrameObserverId(HWND control) {
    // The window handle is cut to an int and written in decimal: handle 0xA0B2C ends the id with
    // 658220. The text has to match the control's own spelling exactly for Observed to find it.
    return "WorkingFrameChangedInCZQFrameEdit" + std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(control)));
}

// Advised on a control's events: the control's last release lets go of it (refs 0).
struct ReleaseProbe {
    // The sink lives inside the probe, so the probe must outlive the control's connection to it.
    // Ask Released() only after dropping the control's last reference.
    zqtest::Counted<zqtest::RecordingSink> sink;
    ReleaseProbe(IUnknown* control, const IID& events) : sink(events, kEvents) {
        EXPECT_EQ(sink.Advise(control), S_OK);
    }
    bool Released() const { return sink.refs == 0; }
};

// A frame control in a frame of its own, events recorded.
template <class Traits>
class FrameControlTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }

    void SetUp() override {
        WeldCell::SetUp();
        // Failures injected by an earlier test are cleared before the application and the control
        // are requested, since either could otherwise fail here.
        hostsimClearFailures();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        // A fatal failure inside Place or Bind returns only from that function, but googletest
        // then skips the test body, so tests can rely on the members being set.
        Place(std::make_unique<AxHost>(Traits::clsid, nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       RECT{10, 10, 10 + kWidth, 10 + kHeight}));
    }
    void TearDown() override {
        Remove();
        hostsimClearFailures();
    }

    static constexpr int kWidth = 160, kHeight = 22;

    void Place(std::unique_ptr<AxHost> where) {
        host = std::move(where);
        // If creation failed, the return here keeps Bind from using a control that does not exist.
        ASSERT_EQ(host->created, S_OK);
        Bind(host->control.get());
    }
    void Bind(IUnknown* control) {
        ASSERT_EQ(control->QueryInterface(Traits::Iid(), edit.put_void()), S_OK);
        dialog = WindowOf(control);
        ASSERT_TRUE(dialog);
        grid = ::GetDlgItem(dialog, kGridItem);
        toggle = ::GetDlgItem(dialog, kToggleItem);
        options = ::GetDlgItem(dialog, kOptionsItem);
        ASSERT_TRUE(grid && toggle && options);
        // The recorder is made new and advised last, so its log starts empty and holds nothing the
        // control fired while being created.
        ASSERT_EQ(fw::MakeObject<zqtest::RecordingSink>(recorder, Traits::Events(), kEvents, FrameText), S_OK);
        ASSERT_EQ(recorder->Advise(control), S_OK);
    }
    void Remove() {
        // The fixture's own reference goes before the container, so it does not keep the control
        // alive past its window. Pumping afterwards lets messages still queued be handled before
        // the test goes on. The recorder stays, so its log can still be read.
        edit.reset();
        host.reset();
        zqtest::PumpMessages();
    }

    void FocusGrid() { ::SetFocus(grid); }
    void Type(const std::string& text) {
        // The focus is looked up again for each character, because handling one may move it to
        // another window. The cast keeps bytes of 0x80 and up positive: 0xD7 is sent as 215, not
        // sign-extended. Call FocusGrid first.
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    // A container without a frame of its own sits in someone else's window, so there the focus
    // goes to the parent.
    void Leave() { ::SetFocus(host->frame ? host->frame.get() : ::GetParent(host->axWindow)); }
    void ClickToggle() {
        ::SendMessageW(toggle, BM_SETCHECK, ::SendMessageW(toggle, BM_GETCHECK, 0, 0) ? BST_UNCHECKED : BST_CHECKED, 0);
        // The check state was flipped by hand just above, so the control's click handler finds the
        // new state when it reads the button.
        zqtest::PressButton(dialog, kToggleItem);
    }
    bool ToggleChecked() const { return ::SendMessageW(toggle, BM_GETCHECK, 0, 0) == BST_CHECKED; }

    std::string String() {
        fw::Bstr text;
        EXPECT_EQ(edit->getString(text.receive()), S_OK);
        return text.ToNarrow();
    }
    fw::ComPtr<IZQFrame> Frame() {
        // The call succeeds with a null frame when the control has none, so callers have to test
        // the result before using it.
        fw::ComPtr<IZQFrame> frame;
        EXPECT_EQ(edit->GetFrame(frame.put()), S_OK);
        return frame;
    }
    QFTran3D Transform() {
        QFTran3D t;
        EXPECT_TRUE(ReadFrame(Frame().get(), t));
        return t;
    }
    std::vector<std::string> Events() const { return recorder->LogWithout(kProcessKeys); }

    // The locator dialog's value grid: its cell made current, the text selected, typed.
    void TypeIntoLocator(int col, const std::string& text) {
        const HWND values = ::GetDlgItem(LocatorDialog(), kLocatorGrid);
        ASSERT_TRUE(values);
        RECT r{};
        ::GetClientRect(values, &r);
        // Aims at the middle of a cell, taking three equal columns counted from 1 and two equal
        // rows. In a grid 180 by 40, column 2 gives x = 3 * 180 / 6 = 90, and y = 10 lies in the
        // upper row.
        const int x = (2 * col - 1) * (r.right - r.left) / 6, y = (r.bottom - r.top) / 4;
        ::SendMessageA(values, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageA(values, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        ::SendMessageA(values, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageA(values, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        ::SendMessageA(::GetFocus(), EM_SETSEL, 0, -1);
        // The double click has put the focus in the cell's editor and its text is all selected, so
        // the first character replaces the old value.
        Type(text);
    }

    // Tab from the cell, with the control between two items of a dialog of each style.
    void TabOutOfTheCell() {
        struct Case {
            const char* name;
            DWORD style;
            bool picking;   // after Tab: picking ends only within a modal frame
            bool toToggle;  // the toggle is a tab stop only within a modal frame
        };
        for (const Case& c : {Case{"modal frame", DS_MODALFRAME | WS_POPUP | WS_CAPTION, false, true},
                              Case{"modeless top-level", WS_POPUP, true, false}}) {
            SCOPED_TRACE(c.name);
            // The control left by SetUp or by the previous case goes first; Place then binds the
            // fixture to the new one.
            Remove();
            nameedit::EditInDialog form(c.style);
            // Tab order in a dialog follows the z-order of its children, so the container is then
            // moved directly behind the kBefore item.
            auto where = std::make_unique<AxHost>(Traits::clsid, form.dialog.get(), 0, RECT{10, 30, 210, 56});
            ::SetWindowPos(where->axWindow, ::GetDlgItem(form.dialog.get(), nameedit::EditInDialog::kBefore), 0, 0, 0,
                           0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Place(std::move(where));
            // Without the application there is no pick to start, and the cookie check after
            // focusing would fail.
            ASSERT_EQ(edit->setApplication(app.get()), S_OK);
            FocusGrid();
            ASSERT_NE(hostsimFocusCookie(), 0u);
            ::SendMessageA(::GetFocus(), WM_KEYDOWN, VK_TAB, 1);
            // The key was sent straight to the focused window, past any dialog message loop, so
            // the control itself has to move the focus.
            EXPECT_EQ(::GetFocus(),
                      c.toToggle ? toggle : ::GetDlgItem(form.dialog.get(), nameedit::EditInDialog::kAfter));
            EXPECT_EQ(hostsimFocusCookie() != 0, c.picking);
            EXPECT_EQ(Events().front(), "setFocus");
            // The container is a child of the form, which is destroyed at the end of this pass, so
            // the control has to go before it.
            Remove();
        }
    }

    static constexpr int kGridItem = Traits::gridItem, kToggleItem = Traits::toggleItem,
                         kOptionsItem = Traits::optionsItem;

    fw::ComPtr<IHBXApplication> app;
    std::unique_ptr<AxHost> host;
    fw::ComPtr<typename Traits::Interface> edit;  // the control
    // Valid from Bind until Remove, which does not reset them; the windows belong to the control.
    HWND dialog = nullptr, grid = nullptr, toggle = nullptr, options = nullptr;
    fw::ObjectPtr<zqtest::RecordingSink> recorder;
};

using FrameEditTest = FrameControlTest<EditTraits>;
using FrameComboTest = FrameControlTest<ComboTraits>;

}  // namespace framecontrols
