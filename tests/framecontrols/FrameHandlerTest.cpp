// The frame edit's frame-creation menu, answered by keys, and the host frame handlers it
// starts: approving, cancelling, one at a time, with the host's application.
#include "FrameControlSupport.h"
#include "framework/GuidLiteral.h"
#include "support/MenuAnswer.h"

namespace framecontrols {
namespace {

// Presses the frame edit's options button, answers the popup by keys and checks which host handler
// runs, which events the client gets and what the control reports as open. Choose picks a menu
// item, the control starts the handler for it in the simulated host, and the tests then approve or
// cancel that handler from the host's side. The control must have its application before a handler
// can start. A cancel, a pick or another press of the options button ends the running handler.
const GUID kThreePoints = fw::Guid("{4DB0FB9B-4BB2-4201-BBE0-02EC1F647DF4}");
// Positions in the popup, not command ids: 0 leads to the locator dialog, 2 to the handler
// kThreePoints.
constexpr int kSixValuesItem = 0, kThreePointsItem = 2;

class FrameHandlerTest : public FrameEditTest {
protected:
    void Choose(int item) {
        // The answer has to be waiting before the press, because the popup opens and closes inside
        // it.
        zqtest::MenuAnswer answer(item);
        zqtest::PressButton(dialog, kOptionsItem);
        ASSERT_TRUE(zqtest::MenuAnswer::Answered());
    }
    long Opened() {
        // Neither 0 nor 1, so a call that writes nothing cannot pass for an answer.
        long on = -1;
        EXPECT_EQ(edit->IsFrameHandlerOpened(&on), S_OK);
        return on;
    }
    fw::ComPtr<IZQFrame> LocatorAt(double x, double y, double z) {
        fw::ComPtr<IZQFrame> frame;
        EXPECT_EQ(
            ::CoCreateInstance(CLSID_CoZQLocatorFrame, nullptr, CLSCTX_INPROC_SERVER, IID_IZQFrame, frame.put_void()),
            S_OK);
        // Row by row, with the translation at the end of the first three rows: LocatorAt(5, 6, 7)
        // puts 5, 6 and 7 at indices 3, 7 and 11.
        CARRAY at{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
        EXPECT_EQ(frame.try_query<IZQFrameLocator>()->SetLocator(at), S_OK);
        return frame;
    }
};

TEST_F(FrameHandlerTest, AHandlerChosenFromTheMenuApprovesAndThenCancels) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);  // advanced pick: the options button shows
    EXPECT_TRUE(::IsWindowVisible(options));
    ASSERT_EQ(edit->setString(fw::Bstr(L"R1").get()), S_OK);
    recorder->Clear();
    Choose(kThreePointsItem);
    EXPECT_EQ(hostsimRunningFrameHandler(), kThreePoints);
    EXPECT_TRUE(ToggleChecked());
    EXPECT_EQ(Opened(), 1);
    EXPECT_EQ(String(), kFrameText);

    const fw::ComPtr<IZQFrame> made = LocatorAt(5, 6, 7);
    ASSERT_TRUE(hostsimApproveFrameHandler(made.get()));
    EXPECT_EQ(Events(), (Seq{"ValidFrame(5 6 7)"}));
    EXPECT_EQ(Frame().get(), made.get());
    EXPECT_EQ(String(), kFrameText);  // the text is not changed

    ASSERT_TRUE(hostsimCancelFrameHandler());
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    EXPECT_FALSE(ToggleChecked());
    EXPECT_EQ(Opened(), 0);
    // The list was not cleared after the approval, so a single entry means that the cancel sent no
    // event.
    EXPECT_EQ(Events(), (Seq{"ValidFrame(5 6 7)"}));
    EXPECT_EQ(Frame().get(), made.get());

    // Six values: the locator dialog, no host handler.
    Choose(kSixValuesItem);
    EXPECT_TRUE(LocatorDialog());
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    // The locator dialog counts as opened too, although no host handler runs.
    EXPECT_EQ(Opened(), 1);
    ClickToggle();
    zqtest::PumpMessages();
    EXPECT_FALSE(LocatorDialog());
}

TEST_F(FrameHandlerTest, ARequestWhileAHandlerRunsStartsNoSecondConnection) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    Choose(kThreePointsItem);
    ASSERT_EQ(hostsimRunningFrameHandler(), kThreePoints);
    fw::ComPtr<IZQLocatorDlgParent> parent;
    ASSERT_EQ(edit->QueryInterface(IID_IZQLocatorDlgParent, parent.put_void()), S_OK);
    // Called directly, as the options button would end the running handler before the new request.
    EXPECT_EQ(parent->CreateFrameHandler(), E_FAIL);  // one at a time
    recorder->Clear();
    ASSERT_TRUE(hostsimApproveFrameHandler(LocatorAt(1, 2, 3).get()));
    // A second connection to the same handler would put this event in the list twice.
    EXPECT_EQ(Events(), (Seq{"ValidFrame(1 2 3)"}));  // once
    ASSERT_TRUE(hostsimCancelFrameHandler());
}

TEST_F(FrameHandlerTest, AdvancedPickTurnedOnBeforeTheApplicationCameStillGivesItToHandlers) {
    ASSERT_EQ(edit->EnableAdvancedPick(1), S_OK);
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    Choose(kThreePointsItem);
    // The simulated host refuses to start a handler without an application.
    EXPECT_EQ(hostsimRunningFrameHandler(), kThreePoints);
    ASSERT_TRUE(hostsimCancelFrameHandler());

    // Clearing the application must reach the handler start as well: with the old pointer kept,
    // the host would accept this one.
    ASSERT_EQ(edit->setApplication(nullptr), S_OK);
    Choose(kThreePointsItem);
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
}

TEST_F(FrameHandlerTest, APickOrTheOptionsButtonEndsARunningHandler) {
    ASSERT_EQ(edit->setApplication(app.get()), S_OK);
    Choose(kThreePointsItem);
    ASSERT_EQ(hostsimRunningFrameHandler(), kThreePoints);
    FocusGrid();
    ASSERT_TRUE(hostsimPick(ApiId("gun_1")));
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    EXPECT_EQ(ObjectOf(Frame().get()), "gun_1");

    Choose(kThreePointsItem);
    ASSERT_EQ(hostsimRunningFrameHandler(), kThreePoints);
    Choose(-1);  // the menu dismissed: the handler went when the button was pressed
    EXPECT_EQ(hostsimRunningFrameHandler(), GUID_NULL);
    EXPECT_FALSE(ToggleChecked());
}

}  // namespace
}  // namespace framecontrols
