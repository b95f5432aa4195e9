// The frame edit's locator dialog: opened by the toggle below it, typed into, flipped,
// cancelled and confirmed, relative to the working frame or not.
#include "FrameControlSupport.h"

namespace framecontrols {
namespace {

class LocatorTest : public FrameEditTest {
protected:
    void SetUp() override {
        FrameEditTest::SetUp();
        ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 0, 0, 0, 0, 0)));
        ASSERT_EQ(edit->setApplication(app.get()), S_OK);
        ASSERT_EQ(edit->EnableAdvancedPick(0), S_OK);  // the toggle opens the dialog
    }
    void Open() {
        ClickToggle();
        ASSERT_TRUE(LocatorDialog());
    }
    void Press(int id) {
        zqtest::PressButton(LocatorDialog(), id);
        zqtest::PumpMessages();
    }
    long Opened() {
        long on = -1;
        EXPECT_EQ(edit->IsFrameHandlerOpened(&on), S_OK);
        return on;
    }
};

TEST_F(LocatorTest, TheToggleOpensTheDialogBelowItOnTheDefaultFrame) {
    Open();
    RECT t{}, d{};
    ::GetWindowRect(toggle, &t);
    ::GetWindowRect(LocatorDialog(), &d);
    EXPECT_EQ(d.left, t.left - 1);
    EXPECT_EQ(d.top, t.bottom + 1);
    EXPECT_EQ(Events(), (Seq{"ValidFrame(100 0 0)"}));  // the default frame at the working frame
    EXPECT_EQ(String(), kFrameText);
    EXPECT_EQ(Opened(), 1);

    recorder->Clear();
    TypeIntoLocator(1, "10");  // relative to the working frame
    EXPECT_EQ(Events(), (Seq{"ValidFrame(101 0 0)", "ValidFrame(110 0 0)"}));
    Press(IDOK);
    EXPECT_FALSE(LocatorDialog());
    EXPECT_FALSE(ToggleChecked());
    EXPECT_EQ(Opened(), 0);
    EXPECT_TRUE(Transform().isClose(QFTran3D(110, 0, 0, 0, 0, 0)));
}

TEST_F(LocatorTest, InAbsoluteValuesTheDefaultFrameIsTheOrigin) {
    ASSERT_EQ(edit->put_EnableRelativeToWorkingFrameCoordinates(0), S_OK);
    Open();
    EXPECT_EQ(Events(), (Seq{"ValidFrame(0 0 0)"}));
    recorder->Clear();
    TypeIntoLocator(1, "7");  // absolute: the working frame at 100 plays no part
    EXPECT_EQ(Events(), (Seq{"ValidFrame(7 0 0)"}));
}

TEST_F(LocatorTest, CancelRestoresTheFrameAndTextItWasOpenedOn) {
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    const fw::ComPtr<IZQFrame> robot = Frame();
    Open();
    TypeIntoLocator(2, "5");
    EXPECT_NE(Frame().get(), robot.get());  // a new locator frame per change
    recorder->Clear();
    Press(IDCANCEL);
    EXPECT_FALSE(LocatorDialog());
    EXPECT_EQ(Frame().get(), robot.get());
    EXPECT_EQ(String(), "R1");
    ASSERT_TRUE(hostsimChangeObject(ApiId("robot_1")));  // observed again
    EXPECT_EQ(Events(), (Seq{"ValidFrame(0 0 0)", "ValidFrame(0 0 0)"}));

    // Nothing valid to come back to: InvalidFrame.
    ASSERT_EQ(edit->setString(fw::Bstr(L"nothing").get()), S_OK);
    Open();  // the default frame
    recorder->Clear();
    Press(IDCANCEL);
    EXPECT_EQ(Events(), (Seq{"InvalidFrame"}));
    EXPECT_FALSE(Frame());
    EXPECT_EQ(String(), "nothing");
}

TEST_F(LocatorTest, FlipTurnsALocatorFrameInPlaceAndASelfFrameIntoANewOne) {
    ASSERT_EQ(edit->setString(fw::Bstr(L"WeldGun_B").get()), S_OK);
    const QFTran3D start = Transform();
    Open();
    Press(kLocatorFlip);
    const fw::ComPtr<IZQFrame> flipped = Frame();
    EXPECT_EQ(ObjectOf(flipped.get()), "");  // a locator frame now
    QFTran3D once;
    ASSERT_TRUE(ReadFrame(flipped.get(), once));
    EXPECT_NEAR(once(1, 1), -1, 1e-9);
    EXPECT_NEAR(once(2, 2), -1, 1e-9);
    Press(kLocatorFlip);
    EXPECT_EQ(Frame().get(), flipped.get());  // changed in place
    EXPECT_TRUE(Transform().isClose(start, 1e-9));
    EXPECT_EQ(Events().back(), "ValidFrame(1600 400 900)");
}

TEST_F(LocatorTest, SwitchingToAbsoluteValuesShowsThemInTheOpenDialogAtOnce) {
    fw::ComPtr<IZQFrame> frame;
    ASSERT_EQ(::CoCreateInstance(CLSID_CoZQLocatorFrame, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, frame.put_void()),
              S_OK);
    CARRAY at{1, 0, 0, 110, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(frame.try_query<IZQFrameLocator>()->SetLocator(at), S_OK);
    ASSERT_EQ(edit->SetFrame(frame.get()), S_OK);
    Open();  // shows X = 10 relative to the working frame at 100
    ASSERT_EQ(edit->put_EnableRelativeToWorkingFrameCoordinates(0), S_OK);
    recorder->Clear();
    TypeIntoLocator(2, "5");
    // The dialog shows the absolute X 110 now, so the frame stays there.
    EXPECT_EQ(Events(), (Seq{"ValidFrame(110 5 0)"}));
    long relative = -1;
    EXPECT_EQ(edit->get_EnableRelativeToWorkingFrameCoordinates(&relative), S_OK);
    EXPECT_EQ(relative, 0);
}

TEST_F(LocatorTest, AWorkingFrameMoveKeepsTheAbsoluteLocation) {
    Open();  // at the working frame (100, 0, 0), shown as zeros
    recorder->Clear();
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(300, 0, 0, 0, 0, 0)));
    EXPECT_EQ(Events(), Seq{});
    TypeIntoLocator(2, "5");
    EXPECT_EQ(Events(), (Seq{"ValidFrame(100 5 0)"}));  // X shows -200 relative to 300
}

TEST_F(LocatorTest, ASinkThatEmptiesTheCellWhileTheDialogReportsClosesItSafely) {
    Open();
    recorder->On(1, [this] { (void)edit->setString(fw::Bstr(L"nothing").get()); });
    TypeIntoLocator(1, "7");
    recorder->On(1, nullptr);
    zqtest::PumpMessages();
    EXPECT_FALSE(LocatorDialog());
    EXPECT_FALSE(ToggleChecked());
    EXPECT_EQ(Opened(), 0);
    EXPECT_FALSE(Frame());
}

}  // namespace
}  // namespace framecontrols
