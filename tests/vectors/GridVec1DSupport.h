/*
 * Hosts the one-value grid in a real window and gives tests a way to type, click and move focus as
 * a user would. The fixture creates the control, Bind finds its windows and connects an
 * EventRecorder, and tests then compare values, shown text and recorded events.
 * LoadWeldCellWithLengthFactor loads a scene with other units, and GridInDialog puts the control
 * between two edits for tab-order work. Bind must succeed before the input helpers are used, as
 * they need its window handles.
 */
#pragma once
// The one-value vector grid in a real container (atl.dll's AtlAxWin) against the simulated
// host: the control comes from the registry and the DLL's class factory; its events reach a
// real COM sink that records them in order.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AxHost.h"
#include "DialogTemplate.h"
#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/TextConv.h"
#include "host/HostTestScene.h"
#include "nameedit/NameEditSupport.h"
#include "vectors/IZQGridVec1DEx.h"

namespace gridvec1d {

inline constexpr wchar_t kGridVec1DClsid[] = L"{3F2BAD91-C4FB-11D2-94FF-00104B1615FE}";
inline constexpr int kGridItem = 201;

using Seq = std::vector<std::string>;

// The control's events as names, in order; ProcessKeys events are kept apart.
class EventRecorder : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;
    // The event interface is a dispinterface, so the sink answers its IID with the plain IDispatch
    // pointer. A connection point may ask for exactly that IID during Advise. The returned pointer
    // needs its own reference.
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID__IZQGridVec1DEvents) return E_NOINTERFACE;
        AddRef();
        *ppv = static_cast<IDispatch*>(this);
        return S_OK;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // The dispid indexes the name table. Number 5 has an empty slot because its arguments go into
    // keys, and an unknown dispid is recorded by number so that an unexpected event still shows in
    // the sequence.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        static const char* const names[] = {"", "OnGridChange", "OnGridModify", "OnGridScroll", "setFocus",
                                            "", "KillFocus"};
        if (id == 5) {
            std::vector<UINT> values;
            // Dispatch arguments arrive last first, so the loop runs downwards to restore their
            // declared order: with four arguments, index 3 is the message. Testing before
            // decrementing also ends the loop correctly for an unsigned index and for zero
            // arguments.
            for (UINT i = params->cArgs; i-- > 0;)
                values.push_back(params->rgvarg[i].vt == VT_UINT ? params->rgvarg[i].uintVal : 0xFFFFFFFF);
            keys.push_back(values);
        } else if (id >= 1 && id <= 6) {
            events.push_back(names[id]);
        } else {
            events.push_back("dispid " + std::to_string(id));
        }
        return S_OK;
    }
    Seq events;
    std::vector<std::vector<UINT>> keys;  // message, character, repeat count, flags
};

using nameedit::LastErrorText;
using nameedit::WindowOf;

// The weld cell with another length factor: a scene of the test's own.
inline bool LoadWeldCellWithLengthFactor(const std::string& factor) {
    std::ifstream in(WeldCellPath().c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const std::string key = "\"lengthFactor\": 1.0";
    const size_t at = json.find(key);
    // The key must match the file's text exactly, spacing included. Without a match the load is
    // refused, so a test does not run on the unchanged factor.
    if (at == std::string::npos) return false;
    // The factor goes in as written and has to be a valid JSON number, such as 0.001.
    json.replace(at, key.size(), "\"lengthFactor\": " + factor);
    std::string error;
    return hostsimLoadSceneText(json, "weld-cell-mm.json", error);
}

// Before, the grid, after: in that tab order, in a dialog of its own.
struct GridInDialog {
    static constexpr WORD kEditAtom = 0x0081;
    static constexpr int kBefore = 1, kAfter = 3;
    // Declared before host so that it is destroyed after it: the control goes first, then the
    // dialog around it.
    fw::UniqueWindow dialog;
    std::unique_ptr<AxHost> host;
    // `focusBefore`: the first edit has the focus while the control is made.
    explicit GridInDialog(bool focusBefore = false) {
        DialogTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE, 240, 120);
        t.Item(kEditAtom, kBefore, WS_TABSTOP | WS_BORDER, 10, 10, 60, 12);
        t.Item(kEditAtom, kAfter, WS_TABSTOP | WS_BORDER, 10, 90, 60, 12);
        dialog.reset(t.CreateModeless(nullptr));
        // Focus has to be set before the next line, since the control is to be created while
        // another window holds it.
        if (focusBefore) ::SetFocus(::GetDlgItem(dialog.get(), kBefore));
        // The control is created after both edits, so it is then moved directly behind the first.
        // Tab order follows the window order, which gives before, grid, after.
        host = std::make_unique<AxHost>(kGridVec1DClsid, dialog.get(), 0, RECT{10, 30, 180, 56});
        ::SetWindowPos(host->axWindow, ::GetDlgItem(dialog.get(), kBefore), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
};

class GridVec1DTest : public WeldCell {
protected:
    // OleInitialize puts the thread into a single-threaded apartment and adds the OLE services
    // that hosting a control builds on.
    static void SetUpTestSuite() { ::OleInitialize(nullptr); }
    void SetUp() override {
        // The base fixture is set up before the control is created.
        WeldCell::SetUp();
        Place(std::make_unique<AxHost>(kGridVec1DClsid));
    }
    void TearDown() override { Remove(); }

    void Place(std::unique_ptr<AxHost> where) {
        host = std::move(where);
        ASSERT_EQ(host->created, S_OK);
        Bind(host->control.get());
    }
    void Bind(IUnknown* control) {
        ASSERT_EQ(control->QueryInterface(IID_IZQGridVec1D, vec.put_void()), S_OK);
        dialog = WindowOf(control);
        ASSERT_TRUE(dialog);
        grid = ::GetDlgItem(dialog, kGridItem);
        ASSERT_TRUE(grid);
        // A new recorder for each Bind means that its event list starts empty, and events raised
        // before Advise are not in it.
        ASSERT_EQ(fw::MakeObject<EventRecorder>(recorder), S_OK);
        fw::ComPtr<IConnectionPointContainer> container;
        fw::ComPtr<IConnectionPoint> point;
        ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, container.put_void()), S_OK);
        ASSERT_EQ(container->FindConnectionPoint(DIID__IZQGridVec1DEvents, point.put()), S_OK);
        ASSERT_EQ(point->Advise(recorder->ControllingUnknown(), &cookie), S_OK);
    }
    void Remove() {
        // The test's own interface pointer is released before the host that holds the control is
        // destroyed.
        vec.reset();
        host.reset();
    }
    // A length cell bounded 20 to 30 with two digits, holding 25.
    void LengthCell() {
        ASSERT_EQ(vec->initialize(0), S_OK);
        // S_FALSE is a success code but not S_OK, so the exact answer is checked here.
        ASSERT_EQ(vec->SetDigitsAfterDecPoint(2), S_FALSE);
        // The bounds go in before the value, so 25 is set while the range of 20 to 30 already
        // applies.
        ASSERT_EQ(vec->setLowerBound(20), S_OK);
        ASSERT_EQ(vec->setUpperBound(30), S_OK);
        ASSERT_EQ(vec->setVal(25), S_OK);
    }

    void FocusGrid() { ::SetFocus(grid); }
    void Type(const std::string& text) {
        // Focus is looked up again for each character, because typing may open an editor that
        // takes it. The cast keeps characters above 127 from becoming negative.
        for (char c : text) ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    // A control placed in a dialog may have no frame of its own; focus then goes to the parent of
    // the container window.
    void Leave() { ::SetFocus(host->frame ? host->frame.get() : ::GetParent(host->axWindow)); }
    // The text the cell shows: the open editor's, or the stored one.
    std::string Shown() {
        // Only a visible Edit child of the grid is read. Without one the result is an empty
        // string, so the cell needs an open editor first.
        HWND edit = ::FindWindowExA(grid, nullptr, "Edit", nullptr);
        char text[128] = {};
        if (edit && ::IsWindowVisible(edit)) ::GetWindowTextA(edit, text, sizeof text);
        return text;
    }
    void ClickArrow(bool up) {
        RECT r{};
        ::GetClientRect(grid, &r);
        // The point lies near the right edge, in the upper or lower part. In a client area of 100
        // by 20 it is (97, 3) for up and (97, 16) for down.
        const POINT at{r.right - 3, up ? r.top + 3 : r.bottom - 4};
        // The real cursor is moved to the same point as the messages, so code that asks for the
        // cursor position agrees with them.
        POINT screen = at;
        ::ClientToScreen(grid, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    double Value() {
        // An unlikely start value shows up in the comparison if getVal writes nothing.
        double v = -12345;
        EXPECT_EQ(vec->getVal(&v), S_OK);
        return v;
    }
    HWND ErrorWindow() const {
        // The search climbs from the dialog's parent and stops at the first ancestor with such a
        // window as a direct child; null means that none has one.
        for (HWND w = ::GetParent(dialog); w; w = ::GetParent(w))
            if (HWND text = ::FindWindowExA(w, nullptr, "HostTextWindow", nullptr)) return text;
        return nullptr;
    }
    bool ErrorShown() const { return ErrorWindow() && ::IsWindowVisible(ErrorWindow()); }
    // A reference is returned, so a test can clear the list between steps.
    Seq& Events() { return recorder->events; }

    std::unique_ptr<AxHost> host;
    fw::ComPtr<IZQGridVec1D> vec;
    HWND dialog = nullptr;
    HWND grid = nullptr;
    fw::ObjectPtr<EventRecorder> recorder;
    DWORD cookie = 0;
};

}  // namespace gridvec1d
