// The frame edit's lifetime: what it leaves in the host when its window and its last
// reference go, a control never placed, a dialog window that cannot be made, a validator
// given before the control was placed.
#include "FrameControlSupport.h"
#include "support/MenuAnswer.h"

namespace framecontrols {
namespace {

using nameedit::FakeValidator;

// Ends or starts the frame edit's life in unusual ways and asks the host what is left: observers,
// a running handler, references to the control. Observer ids are read while the control still
// observes, since they are needed later to look for a registration that should be gone. A
// ReleaseProbe is likewise made before the teardown and asked after it. Tests that need other
// conditions at creation remove the fixture's control and put another in its place.
fw::ComPtr<IZQFrameEdit> MadeAlone() {
    fw::ComPtr<IZQFrameEdit> alone;
    EXPECT_EQ(::CoCreateInstance(CLSID_ZQFrameEdit, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrameEdit, alone.put_void()),
              S_OK);
    return alone;
}

fw::ComPtr<IZQFrame> SelfFrameOn(const char* id) {
    fw::ComPtr<IZQFrame> self;
    EXPECT_EQ(::CoCreateInstance(CLSID_CoZQSelfFrame, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, self.put_void()),
              S_OK);
    ITApiObj* raw = nullptr;
    EXPECT_TRUE(ApiId2ITApiObj(ApiId(id), raw));
    // Takes over the reference that came with raw, so it is released once, at the end of this
    // function.
    const auto object = fw::ComPtr<ITApiObj>::attach(raw);
    EXPECT_EQ(self.try_query<IZQFrameObject>()->SetObject(object.get()), S_OK);
    return self;
}

// Window creation of dialogs ("#32770") refused on this thread while it lives.
class DialogsRefused {
public:
    // The hook covers the current thread only, so the dialog must be created on the thread that
    // made this object.
    DialogsRefused() { m_hook = ::SetWindowsHookExW(WH_CBT, &DialogsRefused::Hook, nullptr, ::GetCurrentThreadId()); }
    ~DialogsRefused() { ::UnhookWindowsHookEx(m_hook); }
    bool active() const { return m_hook != nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
        // A non-zero result for this code makes Windows drop the new window, and its creator gets
        // a null handle.
        if (code == HCBT_CREATEWND) {
            // Room for 15 characters and the terminator. A longer class name arrives cut off at
            // 15, so it cannot equal the six of #32770.
            wchar_t name[16] = {};
            ::GetClassNameW(reinterpret_cast<HWND>(wp), name, 16);
            if (std::wstring(name) == L"#32770") return 1;
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }
    HHOOK m_hook = nullptr;
};

TEST_F(FrameEditTest, TeardownWithARunningHandlerLeavesNothingInTheHost) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    ASSERT_EQ(edit->setString(fw::Bstr(L"Bracket_L").get()), S_OK);
    const std::string observerId = LastObserverId();
    // Shows that the id is right while the control lives; otherwise the false expected after
    // Remove could come from a wrong id.
    ASSERT_TRUE(Observed("part_1", observerId));
    const std::string workingFrameId = WorkingFrameObserverId(dialog);
    ASSERT_TRUE(Observed("wf", workingFrameId));
    {
        zqtest::MenuAnswer answer(2);  // three points
        zqtest::PressButton(dialog, kOptionsItem);
    }
    ASSERT_NE(hostsimRunningFrameHandler(), GUID_NULL);

    const ReleaseProbe probe(edit.get(), DIID__IZQFrameEditEvents);
    Remove();
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    EXPECT_FALSE(Observed("part_1", observerId));
    EXPECT_FALSE(Observed("wf", workingFrameId));
    EXPECT_TRUE(probe.Released());  // the control reached its final release
}

TEST_F(FrameEditTest, AControlThatLostItsWindowObservesNothingAnyMore) {
    // A second reference, so that the control outlives its window and can still be called.
    fw::ComPtr<IZQFrameEdit> kept = edit;
    host.reset();  // WM_DESTROY; the client still holds the control
    // From here the log holds just the calls of a control without a window, so the count of 0
    // below is about them alone.
    hostsimClearCallLog();
    ASSERT_EQ(kept->SetFrame(SelfFrameOn("gun_1").get()), S_OK);
    ASSERT_EQ(kept->setString(fw::Bstr(L"R1").get()), S_OK);
    EXPECT_EQ(hostsimCallCount("apitObjCreateObserver"), 0);
    ASSERT_TRUE(hostsimChangeObject(ApiId("gun_1")));
}

TEST_F(FrameEditTest, AControlNeverPlacedLetsGoOfTheObjectItObserved) {
    fw::ComPtr<IZQFrameEdit> alone = MadeAlone();
    ASSERT_TRUE(alone);
    const ReleaseProbe probe(alone.get(), DIID__IZQFrameEditEvents);
    ASSERT_EQ(alone->SetFrame(SelfFrameOn("gun_1").get()), S_OK);
    const std::string observerId = LastObserverId();
    ASSERT_TRUE(Observed("gun_1", observerId));
    ASSERT_EQ(alone->setApplication(app.get()), S_OK);  // the menu holds no reference to its control
    // This control had no window to destroy, so its final release alone has to take the observer
    // out of the host.
    alone.reset();
    EXPECT_FALSE(Observed("gun_1", observerId));
    ASSERT_TRUE(hostsimChangeObject(ApiId("gun_1")));  // reaches no freed observer
    EXPECT_TRUE(probe.Released());
}

TEST_F(FrameEditTest, ADialogWindowThatCannotBeMadeLeavesNothingOpen) {
    const ReleaseProbe probe(edit.get(), DIID__IZQFrameEditEvents);
    {
        DialogsRefused refused;
        // Without the hook the dialog would simply open and the failing path would not be tested.
        ASSERT_TRUE(refused.active());
        ClickToggle();
    }
    EXPECT_FALSE(LocatorDialog());
    EXPECT_FALSE(ToggleChecked());
    long on = -1;
    EXPECT_EQ(edit->IsFrameHandlerOpened(&on), S_OK);
    EXPECT_EQ(on, 0);
    ASSERT_EQ(edit->EnableWindow(1), S_OK);  // reaches no dialog
    ClickToggle();                           // and the next try opens one
    EXPECT_TRUE(LocatorDialog());
    ClickToggle();
    zqtest::PumpMessages();

    Remove();
    EXPECT_TRUE(probe.Released());  // no dialog left behind holds the control
}

TEST_F(FrameEditTest, WithoutAValidatorNoNameOrObjectIsAccepted) {
    Remove();
    {
        // The validator class is missing while the new control is placed, which leaves that
        // control without a default validator.
        nameedit::ClassUnavailable noDefault(CLSID_ZQMirvexValidator);
        ASSERT_EQ(noDefault.result, S_OK);
        Place(std::make_unique<AxHost>(kFrameEditClsid));
    }
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    // R1 is a name the control accepts in other tests, so the refusal comes from the absent
    // validator and not from the text.
    EXPECT_EQ(Events(), (Seq{"InvalidFrame"}));
    ITApiObj* raw = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("gun_1"), raw));
    const auto gun = fw::ComPtr<ITApiObj>::attach(raw);
    EXPECT_EQ(edit->SetObject(gun.get()), E_FAIL);
    FocusGrid();
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));  // no graphic information: refused
    EXPECT_FALSE(Frame());
}

TEST_F(FrameEditTest, AValidatorGivenBeforeTheControlWasPlacedStays) {
    Remove();
    fw::ComPtr<IZQFrameEdit> alone = MadeAlone();
    fw::ObjectPtr<FakeValidator> refuse;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(refuse, FakeValidator::Mode::RefuseAll), S_OK);
    // Given before there is a window: placing the control afterwards must not replace it with the
    // default validator.
    ASSERT_EQ(alone->SetTypeValidator(refuse.get()), S_OK);
    auto placed = std::make_unique<AxHost>(L"");  // a frame and an empty AtlAxWin
    fw::ComPtr<IUnknown> container;
    // Puts the existing object into the window; a host built from the class id would create a
    // control of its own, without this validator.
    ASSERT_EQ(nameedit::AttachToContainer(alone.get(), placed->axWindow, container), S_OK);
    placed->control = fw::ComPtr<IUnknown>(alone.get());
    placed->container = container;
    host = std::move(placed);
    Bind(alone.get());
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    EXPECT_EQ(Events(), (Seq{"InvalidFrame"}));
    // A control with no validator also answers InvalidFrame, so the call count is what proves that
    // this one was asked.
    EXPECT_GT(refuse->nameCalls, 0);
}

}  // namespace
}  // namespace framecontrols
