// A script client in this process drives a hosted three-value grid through its dual
// interface, while C++ reads it back.
#include "GridVec3DSupport.h"
#include "framework/Variant.h"
#include "support/ScriptSite.h"

namespace gridvec3d {
namespace {

TEST_F(GridVec3DTest, AScriptSetsTheGridUpThroughItsDualInterface) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 0, 0, 0, 0, 0)));
    const wchar_t* code = L"Function SetUp(grid)\n"
                          L"  grid.initializeEx 0, 1\n"
                          L"  grid.setStepSize 5\n"
                          L"  grid.setXYZ 150, 20, -30\n"
                          L"  grid.setZ 40\n"
                          L"  SetUp = TypeName(grid)\n"
                          L"End Function\n";
    zqtest::InProcessScript script;
    ASSERT_EQ(script.Start(code), S_OK) << script.site.errors;
    std::wstring answer;
    ASSERT_EQ(script.CallWithDual(L"SetUp", vec.get(), answer), S_OK) << script.site.errors;
    EXPECT_EQ(script.site.errors, "");
    EXPECT_EQ(answer, L"IZQGridVec3D");

    ExpectNear(Values(), {150, 20, 40});
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"50.00", "20.00", "40.00"}));
    ClickArrow(0, true);  // the script's step
    Leave();
    ExpectNear(Values(), {155, 20, 40});
    EXPECT_EQ(script.Close(), S_OK);
}

}  // namespace
}  // namespace gridvec3d
