// The frame-creation menu on a real popup answered by keys, with a recording parent that
// does what a frame control does: starts the chosen mode through the utilities, advises
// the handler it started and releases it on its cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostApi.h"
#include "FrameSink.h"
#include "HostSim.h"
#include "HostTestScene.h"
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Connection.h"
#include "framework/ModuleState.h"
#include "framework/TextConv.h"
#include "frames/CZQFrameHandlerUtilities.h"
#include "support/Counted.h"
#include "support/MenuAnswer.h"

namespace {

// Runs CZQFrameHandlerUtilities on a real popup, two real buttons and the simulated host, with
// Parent in the role of the control. A choice sets the mode and the toggle's icon, then calls
// Parent::CreateFrameHandler, which goes back into the utilities with that mode and the start
// frame and advises its sink on the handler it gets. A cancel returns through the sink to the
// fixture's whenCanceled, which releases the handler and drops the connection. The icons come from
// the library's resources, so the module instance is set before any test calls Init.
HINSTANCE LibraryResources() {
    // Loaded once and kept for the whole process. As a data file it gives its resources without
    // running its code. A failed load stays null, which SetUp reports for each test.
    static HMODULE library = [] {
        const char* path = std::getenv("ZQ_DLL");
        return ::LoadLibraryExW(fw::ToWide(path ? path : "ZQControls.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }();
    return library;
}

// The pixels of an icon, colour then mask: the library's module is loaded as data here, so
// each load of one icon makes a new handle.
std::vector<char> IconPixels(HICON icon) {
    std::vector<char> pixels;
    ICONINFO info{};
    // A missing icon gives an empty vector, so two missing icons would compare equal; the first
    // test therefore checks that the library's icons are not empty.
    if (!icon || !::GetIconInfo(icon, &info)) return pixels;
    // GetIconInfo makes both bitmaps for the caller, so each is deleted here once its bits are
    // copied.
    for (HBITMAP bitmap : {info.hbmColor, info.hbmMask}) {
        // A black-and-white icon has no colour bitmap; its mask holds everything.
        if (!bitmap) continue;
        BITMAP b{};
        ::GetObjectW(bitmap, sizeof b, &b);
        // Bytes per row times rows: a 32 by 32 bitmap at 32 bits a pixel has 128 bytes a row, so
        // 4096 in all. The cast makes the product a size_t.
        std::vector<char> bits(static_cast<size_t>(b.bmWidthBytes) * b.bmHeight);
        ::GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
        pixels.insert(pixels.end(), bits.begin(), bits.end());
        ::DeleteObject(bitmap);
    }
    return pixels;
}

std::vector<char> LibraryIcon(UINT id) {
    fw::ModuleState state;
    return IconPixels(fw::LoadIcon(id));
}

std::vector<char> ButtonIcon(HWND button) {
    // The button hands out the handle it uses, not a copy, so the icon must not be destroyed here.
    return IconPixels(reinterpret_cast<HICON>(::SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0)));
}

// What a frame control does as the utilities' callback.
class Parent : public fw::ObjectRoot, public IZQLocatorDlgParent {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IZQLocatorDlgParent>>;
    STDMETHODIMP OnDataChanged() override { return S_OK; }
    STDMETHODIMP OnDlgClosed() override { return S_OK; }
    STDMETHODIMP OnDlgSetFocus() override { return S_OK; }
    STDMETHODIMP OnLocatorDlgCanceled() override { return S_OK; }
    STDMETHODIMP FlipFrameX() override { return S_OK; }
    STDMETHODIMP CreateFrameHandler() override {
        // The call carries no arguments, so the utilities must have stored the new mode before
        // they make it.
        const long mode = utilities->GetMode();
        log.push_back("create " + std::to_string(mode));
        // Leaves before any handler is asked for; the log entry stands for the dialog a control
        // would open.
        if (mode == ID_FRAME_SIXVALUES) return log.push_back("locator dialog"), S_OK;
        const HRESULT hr = utilities->CreateFrameHandler(mode, start);
        fw::ComPtr<IFrameHandler> handler;
        // Advises only a handler that was both started and kept. After a refusal an earlier
        // handler may still be held, and advising it again would double its events.
        if (SUCCEEDED(hr) && utilities->GetHandler(handler)) {
            EXPECT_EQ(connection.Advise(handler.get(), IID_IFrameHandlerEvents, &sink), S_OK);
        }
        return hr;
    }

    // Borrowed, like start below: the fixture owns both, and a test that uses other utilities has
    // to redirect this pointer.
    CZQFrameHandlerUtilities* utilities = nullptr;
    IZQFrame* start = nullptr;
    zqtest::Counted<FrameSink> sink;
    fw::Connection connection;
    std::vector<std::string> log;
};

class FrameMenu : public WeldCell {
protected:
    static void SetUpTestSuite() {
        ::CoInitialize(nullptr);
        fw::SetModuleInstance(LibraryResources());
    }
    static void TearDownTestSuite() {
        fw::SetModuleInstance(nullptr);
        ::CoUninitialize();
    }
    void SetUp() override {
        ASSERT_TRUE(LibraryResources());
        WeldCell::SetUp();
        // Failures set in the simulated host outlast a test that stops early, so they are cleared
        // before as well as after each one.
        hostsimClearFailures();
        ASSERT_EQ(hostsimGetApplication(app.put()), S_OK);
        ASSERT_EQ(
            ::CoCreateInstance(CLSID_CoZQLocatorFrame, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, start.put_void()),
            S_OK);
        owner = ::CreateWindowExW(0, L"STATIC", L"frame control", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
        toggle = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON,
                                   10, 10, 40, 24, owner, nullptr, nullptr, nullptr);
        options = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_ICON, 52, 10, 16, 24,
                                    owner, nullptr, nullptr, nullptr);
        ASSERT_TRUE(toggle && options);
        // Parent reads these two in CreateFrameHandler, so they are set before the utilities can
        // call it.
        parent.utilities = &utilities;
        parent.start = start.get();
        // Cancelling ends the handler in the host, but it is this callback that makes the
        // utilities let go of it. Without it GetHandler would still find the handler after a
        // cancel.
        parent.sink.whenCanceled = [this] {
            parent.log.push_back("canceled");
            utilities.ReleaseHandler();
            (void)parent.connection.reset();
        };
        utilities.Init(&parent, app.get(), owner, toggle, options);
    }
    void TearDown() override {
        // Cancel gives S_OK only when a handler was held, as after a test that ends with one
        // running; that handler must then be gone from the host.
        if (utilities.Cancel() == S_OK) {
            EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
        }
        utilities.ReleaseCallback();
        ::DestroyWindow(owner);
        hostsimClearFailures();
    }

    // Opens the menu as the options button does and answers it.
    void Choose(int item) {
        // ShowMenu returns once the popup has closed, so the answer is prepared first.
        zqtest::MenuAnswer answer(item);
        utilities.ShowMenu();
        ASSERT_TRUE(zqtest::MenuAnswer::Answered());
    }
    bool Checked() const { return ::SendMessageW(toggle, BM_GETCHECK, 0, 0) == BST_CHECKED; }

    fw::ComPtr<IHBXApplication> app;
    fw::ComPtr<IZQFrame> start;
    HWND owner = nullptr, toggle = nullptr, options = nullptr;
    zqtest::Counted<Parent> parent;
    // Declared after parent and so destroyed before it: the utilities point to parent without
    // holding a reference.
    CZQFrameHandlerUtilities utilities;
};

TEST_F(FrameMenu, InitGivesTheButtonsTheirIconsAndKeepsTheMode) {
    // The icons tell the modes apart.
    const UINT icons[] = {IDI_FRAMEOPTIONS, IDI_SIXVALUES, IDI_CIRCLECENTER, IDI_THREEPOINTS, IDI_TWOPOINTS};
    for (UINT a : icons) {
        ASSERT_FALSE(LibraryIcon(a).empty()) << a;
        for (UINT b : icons) {
            // Takes each pair once, ten for the five icons. If two looked alike, the button checks
            // in these tests could not tell their modes apart.
            if (a < b) {
                ASSERT_NE(LibraryIcon(a), LibraryIcon(b)) << a << " " << b;
            }
        }
    }

    EXPECT_EQ(ButtonIcon(options), LibraryIcon(IDI_FRAMEOPTIONS));
    EXPECT_EQ(ButtonIcon(toggle), LibraryIcon(IDI_SIXVALUES));
    EXPECT_EQ(utilities.GetMode(), ID_FRAME_SIXVALUES);
    EXPECT_EQ(parent.refs, 0);  // the control is not held by its own member

    // Does what a menu choice does, without the popup.
    ASSERT_EQ(utilities.OnMenuCommand(ID_FRAME_TWOPOINTS), S_OK);
    EXPECT_EQ(ButtonIcon(toggle), LibraryIcon(IDI_TWOPOINTS));
    ASSERT_EQ(utilities.Cancel(), S_OK);
    utilities.Init(&parent, app.get(), owner, toggle, options);
    // The second Init keeps the chosen mode but puts the six-values icon back on the toggle, so
    // mode and icon differ until the next choice.
    EXPECT_EQ(utilities.GetMode(), ID_FRAME_TWOPOINTS);
    EXPECT_EQ(ButtonIcon(toggle), LibraryIcon(IDI_SIXVALUES));
}

TEST_F(FrameMenu, EachChoiceShowsItsModeAndStartsIt) {
    struct Case {
        int item;
        long mode;
        UINT icon;
        GUID handler;  // GUID_NULL: the locator dialog
    };
    const Case cases[] = {
        {0, ID_FRAME_SIXVALUES, IDI_SIXVALUES, GUID_NULL},
        {1, ID_FRAME_CIRCLECENTER, IDI_CIRCLECENTER, CLSID_CircleCenterFrameHandler},
        {2, ID_FRAME_THREEPOINTS, IDI_THREEPOINTS, CLSID_ThreePointsFrameHandler},
        {3, ID_FRAME_TWOPOINTS, IDI_TWOPOINTS, CLSID_TwoPointsFrameHandler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ::SendMessageW(toggle, BM_SETCHECK, BST_UNCHECKED, 0);
        // Emptied for each case, because the log is compared as a whole and the approvals are
        // counted.
        parent.log.clear();
        parent.sink.approved.clear();
        Choose(c.item);
        EXPECT_EQ(utilities.GetMode(), c.mode);
        EXPECT_EQ(ButtonIcon(toggle), LibraryIcon(c.icon));
        EXPECT_TRUE(Checked());
        // For six values GUID_NULL is also what the host reports when no handler runs, so one
        // check serves all four cases.
        EXPECT_EQ(hostsimRunningFrameHandler(), c.handler);
        fw::ComPtr<IFrameHandler> handler;
        if (c.handler == GUID_NULL) {
            EXPECT_EQ(parent.log, (std::vector<std::string>{"create " + std::to_string(c.mode), "locator dialog"}));
            EXPECT_FALSE(utilities.GetHandler(handler));
            continue;
        }
        EXPECT_EQ(parent.log, std::vector<std::string>{"create " + std::to_string(c.mode)});
        ASSERT_TRUE(utilities.GetHandler(handler));
        // Started from the control's frame: an approval without a frame hands it back.
        ASSERT_TRUE(hostsimApproveFrameHandler(nullptr));
        ASSERT_EQ(parent.sink.approved.size(), 1u);
        EXPECT_TRUE(fw::SameObject(parent.sink.approved[0], start.get()));
        EXPECT_TRUE(utilities.GetHandler(handler));  // held until its cancel

        EXPECT_EQ(utilities.Cancel(), S_OK);
        EXPECT_EQ(parent.log.back(), "canceled");
        EXPECT_FALSE(utilities.GetHandler(handler));
        EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    }
    // After four choices and three cancels no reference to the parent is left over.
    EXPECT_EQ(parent.refs, 0);
    EXPECT_EQ(utilities.Cancel(), E_FAIL);  // nothing held
}

TEST_F(FrameMenu, DismissedMenuChangesNothing) {
    // Moves away from the initial six values, so that a dismissed menu that reset the mode to its
    // default would be noticed.
    ASSERT_EQ(utilities.OnMenuCommand(ID_FRAME_THREEPOINTS), S_OK);
    ASSERT_EQ(utilities.Cancel(), S_OK);
    ::SendMessageW(toggle, BM_SETCHECK, BST_UNCHECKED, 0);
    parent.log.clear();
    Choose(-1);
    EXPECT_EQ(utilities.GetMode(), ID_FRAME_THREEPOINTS);
    EXPECT_EQ(ButtonIcon(toggle), LibraryIcon(IDI_THREEPOINTS));
    EXPECT_FALSE(Checked());
    EXPECT_TRUE(parent.log.empty());
}

TEST_F(FrameMenu, SecondCreationIsRefusedWhileOneRuns) {
    Choose(2);
    fw::ComPtr<IFrameHandler> first;
    ASSERT_TRUE(utilities.GetHandler(first));
    // A new connection would replace this one in parent.connection, so an equal cookie later means
    // that nothing was advised in between.
    const DWORD cookie = parent.connection.cookie();

    // The control hears the refusal and advises nothing more.
    EXPECT_EQ(utilities.OnMenuCommand(ID_FRAME_TWOPOINTS), E_FAIL);
    // Refused on a direct call too, so the rule sits in the utilities and does not depend on the
    // menu or on Parent.
    EXPECT_EQ(utilities.CreateFrameHandler(ID_FRAME_THREEPOINTS, start.get()), E_FAIL);
    EXPECT_EQ(hostsimRunningFrameHandler(), CLSID_ThreePointsFrameHandler);
    fw::ComPtr<IFrameHandler> held;
    ASSERT_TRUE(utilities.GetHandler(held));
    // The refused requests must leave the first handler in place, not swap it for another object.
    EXPECT_TRUE(fw::SameObject(held.get(), first.get()));
    EXPECT_EQ(parent.connection.cookie(), cookie);
    EXPECT_EQ(parent.sink.refs, 1);  // advised once

    ASSERT_TRUE(hostsimCancelFrameHandler());
    EXPECT_EQ(parent.log.back(), "canceled");
    // Resetting the connection in whenCanceled gave back the one reference the advise had taken.
    EXPECT_EQ(parent.sink.refs, 0);
    EXPECT_FALSE(utilities.GetHandler(held));
    EXPECT_EQ(utilities.OnMenuCommand(ID_FRAME_TWOPOINTS), S_OK);
    EXPECT_EQ(hostsimRunningFrameHandler(), CLSID_TwoPointsFrameHandler);
}

TEST_F(FrameMenu, ModeWithoutHandlerClassIsRefused) {
    EXPECT_EQ(utilities.CreateFrameHandler(ID_FRAME_SIXVALUES, start.get()), E_FAIL);
    // A number that is no menu mode is refused in the same way as six values, which has no handler
    // class.
    EXPECT_EQ(utilities.CreateFrameHandler(12345, start.get()), E_FAIL);
    hostsimSetFailure("create ThreePointsFrameHandler");
    // The error of the failed object creation is passed on, unlike the plain E_FAIL of a mode
    // without a class.
    EXPECT_EQ(utilities.CreateFrameHandler(ID_FRAME_THREEPOINTS, start.get()), E_OUTOFMEMORY);
    fw::ComPtr<IFrameHandler> handler;
    EXPECT_FALSE(utilities.GetHandler(handler));
}

TEST_F(FrameMenu, RefusedStartReleasesItsHandler) {
    // Here the handler object is made and only its start fails, so there is something to release.
    hostsimSetFailure("IFrameHandler::CreateFrameHandler");
    EXPECT_EQ(utilities.OnMenuCommand(ID_FRAME_CIRCLECENTER), E_FAIL);
    fw::ComPtr<IFrameHandler> handler;
    EXPECT_FALSE(utilities.GetHandler(handler));
    EXPECT_FALSE(parent.connection.connected());
    hostsimClearFailures();
    // A handler kept from the failed start would block this one, as only one can be held at a
    // time.
    EXPECT_EQ(utilities.OnMenuCommand(ID_FRAME_CIRCLECENTER), S_OK);
    EXPECT_EQ(hostsimRunningFrameHandler(), CLSID_CircleCenterFrameHandler);
}

TEST_F(FrameMenu, HandlersGetTheApplicationTheControlHasNow) {
    // Advanced pick turned on before the control was given its application.
    CZQFrameHandlerUtilities early;
    // Parent would otherwise ask the fixture's utilities for the mode and the handler. It is set
    // back at the end, before early goes out of scope.
    parent.utilities = &early;
    // Init accepts a missing application; the lack of one shows only when a handler is started.
    early.Init(&parent, nullptr, owner, toggle, options);
    EXPECT_EQ(early.CreateFrameHandler(ID_FRAME_TWOPOINTS, start.get()), E_INVALIDARG);  // the host's refusal
    early.SetApplication(app.get());
    EXPECT_EQ(early.CreateFrameHandler(ID_FRAME_TWOPOINTS, start.get()), S_OK);
    ASSERT_EQ(early.Cancel(), S_OK);
    // The handler was created directly, without Parent, so no sink is connected and no
    // whenCanceled runs. It has to be released by hand, or the next creation would be refused for
    // another reason than the missing application.
    early.ReleaseHandler();

    early.SetApplication(nullptr);  // cleared by the control: no stale pointer reaches the host
    EXPECT_EQ(early.CreateFrameHandler(ID_FRAME_TWOPOINTS, start.get()), E_INVALIDARG);
    fw::ComPtr<IFrameHandler> handler;
    EXPECT_FALSE(early.GetHandler(handler));
    parent.utilities = &utilities;
}

}  // namespace
