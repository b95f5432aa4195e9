// The frame edit's value: typed names through its validator, SetFrame, SetObject, picks
// with and without graphic information, enabling, the layout and the observed object.
#include "FrameControlSupport.h"

namespace framecontrols {
namespace {

using nameedit::FakeValidator;

TEST_F(FrameEditTest, ATypedNameTheValidatorAcceptsBecomesASelfFrameOnItsObject) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);  // the focus opens the cell's editor
    FocusGrid();
    // Drops the setFocus event, so that the log holds only what the typing causes.
    recorder->Clear();
    // Each character is validated as it arrives, so two characters give two events.
    Type("R1");
    // "R" names nothing; "R1" is the robot, at the origin.
    EXPECT_EQ(Events(), (Seq{"InvalidFrame", "ValidFrame(0 0 0)"}));
    EXPECT_EQ(ObjectOf(Frame().get()), "robot_1");
    EXPECT_EQ(String(), "R1");

    // The cases run in order on one control, each starting from the frame the last one left.
    // "NoSuchThing" after "Bracket_L" therefore shows that a refused name also drops the earlier
    // object, while the refused text stays in the cell.
    struct Case {
        const char* text;
        const char* event;
        const char* object;
    } cases[] = {
        {"Bracket_L", "ValidFrame(800 -200 750)", "part_1"},
        {"NoSuchThing", "InvalidFrame", ""},
        {"", "InvalidFrame", ""},
        {"WeldGun_A", "ValidFrame(450 0 1500)", "gun_1"},
    };
    for (const Case& c : cases) {
        recorder->Clear();
        // Setting the whole string validates once, so even a long name gives a single event,
        // unlike typing it.
        ASSERT_EQ(edit->setString(fw::Bstr::FromNarrow(c.text).get()), S_OK);
        EXPECT_EQ(Events(), Seq{c.event}) << c.text;
        EXPECT_EQ(ObjectOf(Frame().get()), c.object) << c.text;
        EXPECT_EQ(String(), c.text);  // the text stays as typed
    }
}

TEST_F(FrameEditTest, TheFrameFollowsItsObjectsChangeRenameAndDeletion) {
    ASSERT_EQ(edit->setString(fw::Bstr(L"Bracket_L").get()), S_OK);
    recorder->Clear();
    // The object has not moved, yet its change notice alone makes the control publish the frame
    // again, with the same position.
    ASSERT_TRUE(hostsimChangeObject(ApiId("part_1")));
    EXPECT_EQ(Events(), (Seq{"ValidFrame(800 -200 750)"}));
    ASSERT_TRUE(hostsimRenameObject(ApiId("part_1"), "Bracket_Left"));
    // The text follows the new name without an event: the log checked after the deletion still
    // holds just the one ValidFrame.
    EXPECT_EQ(String(), "Bracket_Left");

    // Holding the old frame keeps its address from being reused, so the pointer comparison below
    // really proves that a new frame took its place.
    const fw::ComPtr<IZQFrame> before = Frame();
    ASSERT_TRUE(hostsimDeleteObject(ApiId("part_1")));
    EXPECT_EQ(Events(), (Seq{"ValidFrame(800 -200 750)"}));  // no event for the deletion
    EXPECT_EQ(String(), kFrameText);
    EXPECT_NE(Frame().get(), before.get());
    EXPECT_EQ(ObjectOf(Frame().get()), "");
    // The replacement keeps the last position, although no object stands behind it any more.
    EXPECT_TRUE(Transform().isClose(QFTran3D(800, -200, 750, 0, 0, 0)));
}

TEST_F(FrameEditTest, SetFrameNamesTheFrameAndPublishesIt) {
    fw::ComPtr<IZQFrame> locator;
    ASSERT_EQ(
        ::CoCreateInstance(CLSID_CoZQLocatorFrame, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, locator.put_void()),
        S_OK);
    ASSERT_EQ(edit->SetFrame(locator.get()), S_OK);
    EXPECT_EQ(String(), kFrameText);
    // COM identity matters to the caller: later changes made through its own pointer reach the
    // control's frame.
    EXPECT_EQ(Frame().get(), locator.get());  // the frame itself, not a copy
    EXPECT_EQ(Events(), (Seq{"ValidFrame(0 0 0)"}));

    fw::ComPtr<IZQFrame> self;
    ASSERT_EQ(::CoCreateInstance(CLSID_CoZQSelfFrame, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, self.put_void()),
              S_OK);
    ITApiObj* gun = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("gun_2"), gun));
    ASSERT_EQ(self.try_query<IZQFrameObject>()->SetObject(gun), S_OK);
    // The lookup handed out a reference of its own, which is given back once the frame has its
    // object.
    gun->Release();
    recorder->Clear();
    ASSERT_EQ(edit->SetFrame(self.get()), S_OK);
    // A frame on an object shows that object's name; the locator frame above, having none, showed
    // the general frame text.
    EXPECT_EQ(String(), "WeldGun_B");
    EXPECT_EQ(Events(), (Seq{"ValidFrame(1600 400 900)"}));
    ASSERT_TRUE(hostsimChangeObject(ApiId("gun_2")));  // observed from now on
    EXPECT_EQ(Events(), (Seq{"ValidFrame(1600 400 900)", "ValidFrame(1600 400 900)"}));

    recorder->Clear();
    // Null is a valid argument that clears the frame and ends the observation, but it fires no
    // event and leaves the old text in the cell. Text and frame can thus disagree after this call.
    ASSERT_EQ(edit->SetFrame(nullptr), S_OK);
    EXPECT_EQ(Events(), Seq{});
    EXPECT_EQ(String(), "WeldGun_B");
    EXPECT_FALSE(Frame());
    ASSERT_TRUE(hostsimChangeObject(ApiId("gun_2")));  // no longer observed
    EXPECT_EQ(Events(), Seq{});
}

TEST_F(FrameEditTest, SetObjectTakesAnAcceptedObjectOfAnEnabledControl) {
    ITApiObj* raw = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("gun_1"), raw));
    const auto gun = fw::ComPtr<ITApiObj>::attach(raw);
    ASSERT_EQ(edit->EnableWindow(0), S_OK);
    // The object is one the default validator accepts, as the call after enabling shows, so the
    // refusal here comes from the disabled state alone.
    EXPECT_EQ(edit->SetObject(gun.get()), E_FAIL);
    EXPECT_FALSE(Frame());
    ASSERT_EQ(edit->EnableWindow(1), S_OK);
    EXPECT_EQ(edit->SetObject(nullptr), E_FAIL);
    ASSERT_EQ(edit->SetObject(gun.get()), S_OK);
    EXPECT_EQ(String(), "WeldGun_A");
    EXPECT_EQ(ObjectOf(Frame().get()), "gun_1");
    EXPECT_EQ(Events(), (Seq{"ValidFrame(450 0 1500)"}));

    fw::ObjectPtr<FakeValidator> refuse;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(refuse, FakeValidator::Mode::RefuseAll), S_OK);
    ASSERT_EQ(edit->SetTypeValidator(refuse.get()), S_OK);
    // The control already stands on this very object, yet the new validator is asked again and its
    // refusal counts.
    EXPECT_EQ(edit->SetObject(gun.get()), E_FAIL);
    // There is no way to remove a validator by passing null; one can only be replaced by another.
    EXPECT_EQ(edit->SetTypeValidator(nullptr), E_POINTER);
}

// Picks by graphic information x validity of the object, with the working frame rotated.
TEST_F(FrameEditTest, APickMakesTheFrameItsGraphicInformationAndTheValidatorAllow) {
    // Moves the working frame by 100 along X and turns it a quarter turn about Z, so its axes
    // differ from the world's and the orientation check below can tell them apart.
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 0, 0, 0, 0, std::numbers::pi / 2)));
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    fw::ObjectPtr<FakeValidator> refuse;
    ASSERT_EQ(fw::MakeObject<FakeValidator>(refuse, FakeValidator::Mode::RefuseAll), S_OK);
    // With graphic information a refused object still yields a frame, at the picked point and on
    // no object. Without it nothing is left to build a frame from, and the pick is refused as a
    // whole.
    struct Case {
        bool graphic;
        bool accepted;
        const char* text;
        const char* object;  // nullptr: the pick is refused
        const char* clsid;
    } cases[] = {
        {true, true, "Bracket_L", "part_1", "{ADE3324C-C8FD-11D4-A521-00104B17FDD6}"},
        {true, false, kFrameText.c_str(), "", "{84975EBC-AAF4-11D3-A493-00104B17FDD6}"},
        {false, true, "Bracket_L", "part_1", "{84975EB5-AAF4-11D3-A493-00104B17FDD6}"},
        {false, false, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.graphic ? "graphic " : "no graphic ") + (c.accepted ? "accepted" : "refused"));
        ASSERT_EQ(edit->SetFrame(nullptr), S_OK);
        // Clearing the frame leaves the old text, so a known one is written. The refused pick must
        // leave exactly this text behind.
        ASSERT_EQ(edit->setString(fw::Bstr(L"before").get()), S_OK);
        fw::ComPtr<IZQTypeValidator> mirvex;
        ASSERT_EQ(::CoCreateInstance(CLSID_ZQMirvexValidator, nullptr, CLSCTX_INPROC_SERVER, IID_IZQTypeValidator,
                                     mirvex.put_void()),
                  S_OK);
        ASSERT_EQ(edit->SetTypeValidator(c.accepted ? mirvex.get() : refuse.get()), S_OK);
        FocusGrid();
        // Cleared after the reset and the focus change, so their events do not mix with those of
        // the pick.
        recorder->Clear();
        // The point lies 10 off the part's origin (800, -200) in both X and Y, so the position
        // checks can tell the picked point from the object's own position.
        const QFVec3D point{810, -190, 800};
        ASSERT_TRUE(c.graphic ? hostsimPickPoint(ApiId("part_1"), point) : hostsimPick(ApiId("part_1")));
        if (!c.object) {
            // Passes on an empty log too; what it rules out is a frame event or Picked after a
            // refusal.
            for (const std::string& e : Events()) EXPECT_EQ(e, "setFocus");
            EXPECT_EQ(String(), "before");
            continue;
        }
        const fw::ComPtr<IZQFrame> frame = Frame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(String(), c.text);
        EXPECT_EQ(ObjectOf(frame.get()), c.object);
        CLSID clsid{};
        ASSERT_EQ(::CLSIDFromString(fw::ToWide(c.clsid).c_str(), &clsid), S_OK);
        fw::ComPtr<IPersist> persist = frame.try_query<IPersist>();
        CLSID actual{};
        // The class is compared only when the frame offers IPersist.
        if (persist) {
            EXPECT_EQ(persist->GetClassID(&actual), S_OK);
            EXPECT_EQ(actual, clsid);
        }
        const QFTran3D t = Transform();
        if (c.graphic) {
            EXPECT_NEAR(t(0, 3), 810, 1e-6);
            EXPECT_NEAR(t(1, 3), -190, 1e-6);
        }
        if (c.graphic && !c.accepted) {
            // The working frame's orientation: X along the world's Y.
            EXPECT_NEAR(t(1, 0), 1, 1e-6);
        }
        const Seq events = Events();
        // At least one other event has to come before Picked, which closes the sequence, so a
        // client handling Picked has already seen the rest.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.back(), "Picked(object)");
        // Gives the focus back to the container, so the next case enters the cell afresh.
        Leave();
    }
}

TEST_F(FrameEditTest, ADisabledControlIsGreyRefusesPicksAndClosesItsDialog) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    ClickToggle();
    ASSERT_TRUE(LocatorDialog());
    ASSERT_EQ(edit->EnableWindow(0), S_OK);
    // Lets queued messages be handled before the dialog is looked for.
    zqtest::PumpMessages();
    EXPECT_FALSE(LocatorDialog());
    EXPECT_FALSE(ToggleChecked());
    EXPECT_FALSE(::IsWindowEnabled(toggle));
    // Starts at -1 so that a 0 read back must have been written by the call.
    long enabled = -1;
    EXPECT_EQ(edit->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 0);
    Leave();  // the cell's editor closes: the cell itself shows
    ::UpdateWindow(grid);
    const HDC dc = ::GetDC(grid);
    RECT client{};
    ::GetClientRect(grid, &client);
    // The pixel can be read only while the cell's centre is visible and within the clipping
    // region; otherwise GetPixel returns CLR_INVALID and the comparison fails.
    EXPECT_EQ(::GetPixel(dc, client.right / 2, client.bottom / 2), RGB(192, 192, 192));
    ::ReleaseDC(grid, dc);

    fw::ComPtr<IZQPickControlerEvents> sink;
    // The pick is handed directly to the control's own event interface, without the host taking
    // part.
    ASSERT_EQ(edit->QueryInterface(DIID__IZQPickControlerEvents, sink.put_void()), S_OK);
    EXPECT_EQ(sink->Picked(nullptr), E_FAIL);

    // Any nonzero value enables, and it is kept as given: 5 reads back as 5, not as 1.
    ASSERT_EQ(edit->EnableWindow(5), S_OK);
    EXPECT_EQ(edit->IsWindowEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, 5);
    EXPECT_TRUE(::IsWindowEnabled(toggle));
}

TEST_F(FrameEditTest, The80By20LayoutWithAndWithoutAdvancedPick) {
    ::MoveWindow(dialog, 0, 0, 80, 20, TRUE);
    // Turns screen coordinates into the dialog's client coordinates, treating the rectangle as two
    // points, so the numbers do not depend on where the window stands.
    auto rect = [this](HWND w) {
        RECT r{};
        ::GetWindowRect(w, &r);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    EXPECT_FALSE(::IsWindowVisible(options));
    // The toggle is a square as high as the dialog, flush right: 80 - 20 = 60. The cell's width of
    // 54 is 6 less than that edge.
    EXPECT_EQ(rect(toggle).left, 60);
    EXPECT_EQ(rect(toggle).right - rect(toggle).left, 20);
    EXPECT_EQ(rect(grid).right - rect(grid).left, 54);

    ASSERT_EQ(edit->EnableAdvancedPick(1), S_OK);
    EXPECT_TRUE(::IsWindowVisible(options));
    EXPECT_EQ(rect(options).left, 70);
    EXPECT_EQ(rect(options).right - rect(options).left, 10);
    EXPECT_EQ(rect(options).bottom - rect(options).top, 20);
    // The options button takes the right 10, then comes a gap of 1 and the toggle's 20: 70 - 1 -
    // 20 = 49. The cell again ends up 6 narrower, 49 - 6 = 43.
    EXPECT_EQ(rect(toggle).left, 49);
    EXPECT_EQ(rect(grid).right - rect(grid).left, 43);

    // Too small for its buttons: the cell shrinks to nothing rather than below.
    ::MoveWindow(dialog, 0, 0, 12, 20, TRUE);
    // Advanced pick is still on, so the same sum gives 12 - 10 - 1 - 20 - 6 = -25, which is held
    // at 0.
    EXPECT_EQ(rect(grid).right - rect(grid).left, 0);
}

TEST_F(FrameEditTest, TabLeavesTheCellAndEndsPickingInAModalFrame) { TabOutOfTheCell(); }

TEST_F(FrameEditTest, NullOutPointersAreRefused) {
    EXPECT_EQ(edit->getString(nullptr), E_POINTER);
    EXPECT_EQ(edit->get_EnableRelativeToWorkingFrameCoordinates(nullptr), E_POINTER);
    EXPECT_EQ(edit->IsFrameHandlerOpened(nullptr), E_POINTER);
    EXPECT_EQ(edit->IsWindowEnabled(nullptr), E_POINTER);
    EXPECT_EQ(edit->GetCommandPickLevel(nullptr), E_POINTER);
    // Unlike the getters above, this one accepts null and reports success.
    EXPECT_EQ(edit->GetFrame(nullptr), S_OK);
    long relative = 0;
    EXPECT_EQ(edit->get_EnableRelativeToWorkingFrameCoordinates(&relative), S_OK);
    // Relative coordinates are on by default; the variable starts at 0 so that the 1 must come
    // from the control.
    EXPECT_EQ(relative, 1);
}

}  // namespace
}  // namespace framecontrols
