// A script client in this process drives a hosted three-value grid through its dual
// interface, while C++ reads it back.
#include "GridVec3DSupport.h"
#include "framework/Variant.h"
#include "support/ScriptSite.h"

namespace gridvec3d {
namespace {

TEST_F(GridVec3DTest, AScriptSetsTheGridUpThroughItsDualInterface) {
    ASSERT_TRUE(hostsimMoveWorkingFrame(QFTran3D(100, 0, 0, 0, 0, 0)));
    CLSID vbscript{};
    ASSERT_EQ(::CLSIDFromProgID(L"VBScript", &vbscript), S_OK);
    fw::ComPtr<IActiveScript> engine;
    ASSERT_EQ(::CoCreateInstance(vbscript, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript, engine.put_void()), S_OK);
    zqtest::ScriptSite site;
    ASSERT_EQ(engine->SetScriptSite(&site), S_OK);
    fw::ComPtr<IActiveScriptParse> parse;
    ASSERT_EQ(engine->QueryInterface(zqtest::kIidActiveScriptParse, parse.put_void()), S_OK);
    ASSERT_EQ(parse->InitNew(), S_OK);
    const wchar_t* code = L"Function SetUp(grid)\n"
                          L"  grid.initializeEx 0, 1\n"
                          L"  grid.setStepSize 5\n"
                          L"  grid.setXYZ 150, 20, -30\n"
                          L"  grid.setZ 40\n"
                          L"  SetUp = TypeName(grid)\n"
                          L"End Function\n";
    ASSERT_EQ(parse->ParseScriptText(code, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr), S_OK) << site.errors;
    ASSERT_EQ(engine->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
    fw::ComPtr<IDispatch> script;
    ASSERT_EQ(engine->GetScriptDispatch(nullptr, script.put()), S_OK);
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR name[] = {const_cast<LPOLESTR>(L"SetUp")};
    ASSERT_EQ(script->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    fw::ComPtr<IDispatch> dual;
    ASSERT_EQ(vec->QueryInterface(IID_IDispatch, dual.put_void()), S_OK);
    VARIANT arg{};
    arg.vt = VT_DISPATCH;
    arg.pdispVal = dual.get();
    DISPPARAMS params{&arg, nullptr, 1, 0};
    fw::Variant result;
    ASSERT_EQ(
        script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.receive(), nullptr, nullptr),
        S_OK)
        << site.errors;
    EXPECT_EQ(site.errors, "");
    ASSERT_EQ(result.get().vt, VT_BSTR);
    EXPECT_EQ(std::wstring(result.get().bstrVal), L"IZQGridVec3D");

    ExpectNear(Values(), {150, 20, 40});
    EXPECT_EQ(ShownXYZ(), (std::array<std::string, 3>{"50.00", "20.00", "40.00"}));
    ClickArrow(0, true);  // the script's step
    Leave();
    ExpectNear(Values(), {155, 20, 40});
    EXPECT_EQ(engine->Close(), S_OK);
}

}  // namespace
}  // namespace gridvec3d
