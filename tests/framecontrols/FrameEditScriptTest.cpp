// A script client in this process drives a hosted frame edit through its dual interface
// and hands it a frame made by ProgID, while C++ reads the value back.
#include "FrameControlSupport.h"
#include "framework/Variant.h"
#include "support/ScriptSite.h"

namespace framecontrols {
namespace {

TEST_F(FrameEditTest, AScriptTypesANameSwitchesToAbsoluteValuesAndHandsInAFrame) {
    const wchar_t* code = L"Function Drive(edit)\n"
                          L"  edit.setString \"R1\"\n"
                          L"  edit.EnableRelativeToWorkingFrameCoordinates = 0\n"
                          L"  Dim centre : Set centre = CreateObject(\"ZQControls.CoZQGeometricCenterFrame\")\n"
                          L"  centre.ExcludeIrrelevantObjects 1\n"
                          L"  edit.SetFrame centre\n"
                          L"  Drive = edit.EnableRelativeToWorkingFrameCoordinates & \" \" & TypeName(edit)\n"
                          L"End Function\n";
    zqtest::InProcessScript script;
    ASSERT_EQ(script.Start(code), S_OK) << script.site.errors;
    std::wstring answer;
    ASSERT_EQ(script.CallWithDual(L"Drive", edit.get(), answer), S_OK) << script.site.errors;
    EXPECT_EQ(script.site.errors, "");
    EXPECT_EQ(answer, L"0 IZQFrameEdit");
    // The typed robot, then the script's frame, which stands on no object yet.
    EXPECT_EQ(Events(), (Seq{"ValidFrame(0 0 0)", "ValidFrame(object)"}));
    EXPECT_EQ(String(), "R1");

    const fw::ComPtr<IZQFrame> frame = Frame();
    ASSERT_TRUE(frame);
    ITApiObj* raw = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("part_1"), raw));
    const auto part = fw::ComPtr<ITApiObj>::attach(raw);
    ASSERT_EQ(frame.try_query<IZQFrameObject>()->SetObject(part.get()), S_OK);
    EXPECT_TRUE(Transform().isClose(QFTran3D(800, -200, 775, 0, 0, 0), 1e-9));  // the part's box centre
    EXPECT_EQ(script.Close(), S_OK);
}

}  // namespace
}  // namespace framecontrols
