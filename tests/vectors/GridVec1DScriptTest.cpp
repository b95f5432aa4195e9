// A script client in this process drives a hosted one-value grid through its dual
// interface, while C++ reads it back.
#include "GridVec1DSupport.h"
#include "framework/Variant.h"
#include "support/ScriptSite.h"

namespace gridvec1d {
namespace {

TEST_F(GridVec1DTest, AScriptSetsTheGridUpThroughItsDualInterface) {
    const wchar_t* code = L"Function SetUp(grid)\n"
                          L"  grid.initialize 0\n"
                          L"  grid.SetDigitsAfterDecPoint 1\n"
                          L"  grid.setLowerBound 20\n"
                          L"  grid.setUpperBound 30\n"
                          L"  grid.setStepSize 2.5\n"
                          L"  grid.setVal 25.25\n"
                          L"  grid.EnableWindow 1\n"
                          L"  SetUp = TypeName(grid)\n"
                          L"End Function\n";
    zqtest::InProcessScript script;
    ASSERT_EQ(script.Start(code), S_OK) << script.site.errors;
    std::wstring answer;
    ASSERT_EQ(script.CallWithDual(L"SetUp", vec.get(), answer), S_OK) << script.site.errors;
    EXPECT_EQ(script.site.errors, "");
    EXPECT_EQ(answer, L"IZQGridVec1D");

    EXPECT_DOUBLE_EQ(Value(), 25.25);
    FocusGrid();
    EXPECT_EQ(Shown(), "25.3");
    ClickArrow(true);  // steps from the shown 25.3
    EXPECT_DOUBLE_EQ(Value(), 27.8);
    EXPECT_EQ(script.Close(), S_OK);
}

}  // namespace
}  // namespace gridvec1d
