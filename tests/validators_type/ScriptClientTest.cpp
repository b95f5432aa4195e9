// The type-filter validators configured the way script clients do it: through IDispatch
// and from a VBScript engine in this process.
#include "support/DispatchCall.h"
#include "support/ScriptSite.h"
#include "support/ValidatorKit.h"

namespace zqtest {
namespace {

class ScriptClients : public ValidatorTest {};

TEST_F(ScriptClients, ConfiguredThroughIDispatch) {
    for (const CLSID* clsid :
         {&CLSID_ZQObjectTypeValidator, &CLSID_ZQUnloadedObjectTypeValidator, &CLSID_ZQConnectedObjectTypeValidator}) {
        auto dispatch = Make<IDispatch>(*clsid);
        ASSERT_TRUE(dispatch);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"AddType", Args(fw::Bstr(L"Robot"))), S_OK);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"AddIgnoreType", Args(fw::Bstr(L"Gun"))), S_OK);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"SetErrorInvalidString", Args(fw::Bstr(L"脚本：%s"))), S_OK);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"SetErrorEmptyName", Args(fw::Bstr(L"空"))), S_OK);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"SetEmptyNameValidation", Args(0)), S_OK);
        EXPECT_TRUE(FAILED(InvokeByName(dispatch.get(), L"AddType", Args(fw::Bstr(L"NoSuchType")))));
        auto v = dispatch.try_query<IZQTypeValidator>();
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, "accepted through IDispatch");
        ExpectVerdict(NameVerdict(v.get(), L"WeldGun_A"), 0, L"脚本：WeldGun_A", "ignored through IDispatch");
        ExpectVerdict(NameVerdict(v.get(), L""), 0, L"空", "empty-name text through IDispatch");
    }
}

TEST_F(ScriptClients, ConfiguredByAVBScriptClient) {
    CLSID vbscript{};
    ASSERT_EQ(::CLSIDFromProgID(L"VBScript", &vbscript), S_OK);
    ComPtr<IActiveScript> engine;
    ASSERT_EQ(::CoCreateInstance(vbscript, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript, engine.put_void()), S_OK);
    ScriptSite site;
    ASSERT_EQ(engine->SetScriptSite(&site), S_OK);
    ComPtr<IActiveScriptParse> parse;
    ASSERT_EQ(engine->QueryInterface(kIidActiveScriptParse, parse.put_void()), S_OK);
    ASSERT_EQ(parse->InitNew(), S_OK);
    const wchar_t* code = L"Function MakeValidator(progId)\n"
                          L"  Dim v : Set v = CreateObject(progId)\n"
                          L"  v.AddType \"Robot\"\n"
                          L"  v.AddIgnoreType \"Gun\"\n"
                          L"  v.SetErrorInvalidString \"脚本：%s\"\n"
                          L"  v.SetErrorInvalidObject \"不是机器人\"\n"
                          L"  v.SetErrorEmptyName \"脚本：空\"\n"
                          L"  Set MakeValidator = v\n"
                          L"End Function\n"
                          L"Function UnknownTypeRaises(progId)\n"
                          L"  Dim v : Set v = CreateObject(progId)\n"
                          L"  On Error Resume Next\n"
                          L"  v.AddType \"NoSuchType\"\n"
                          L"  UnknownTypeRaises = (Err.Number <> 0)\n"
                          L"End Function\n";
    ASSERT_EQ(parse->ParseScriptText(code, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr), S_OK) << site.errors;
    ASSERT_EQ(engine->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
    ComPtr<IDispatch> script;
    ASSERT_EQ(engine->GetScriptDispatch(nullptr, script.put()), S_OK);

    for (const wchar_t* progId : {L"ZQControls.ZQObjectTypeValidator", L"ZQControls.ZQUnloadedObjectTypeValida.1",
                                  L"ZQControls.ZQConnectedObjectTypeValidator"}) {
        const std::string what = fw::Bstr(progId).ToNarrow();
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"MakeValidator")};
        ASSERT_EQ(script->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        fw::Variant arg{fw::Bstr(progId)};
        DISPPARAMS params{const_cast<VARIANT*>(&arg.get()), nullptr, 1, 0};
        fw::Variant result;
        ASSERT_EQ(script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.receive(), nullptr,
                                 nullptr),
                  S_OK)
            << what << " " << site.errors;
        const VARIANT& made = result.get();
        ASSERT_EQ(made.vt, VT_DISPATCH) << what;
        ComPtr<IZQTypeValidator> v;
        ASSERT_EQ(made.pdispVal->QueryInterface(IID_IZQTypeValidator, v.put_void()), S_OK) << what;
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, what + ": accepted type");
        ExpectVerdict(NameVerdict(v.get(), L"WeldGun_A"), 0, L"脚本：WeldGun_A", what + ": ignored type");
        ExpectVerdict(NameVerdict(v.get(), L""), 0, L"脚本：空", what + ": empty-name text");
        ExpectVerdict(ObjectVerdict(v.get(), Ref("part_1").get()), 0, L"不是机器人", what + ": refused object");

        LPOLESTR raises[] = {const_cast<LPOLESTR>(L"UnknownTypeRaises")};
        ASSERT_EQ(script->GetIDsOfNames(IID_NULL, raises, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        fw::Variant raised;
        ASSERT_EQ(script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, raised.receive(), nullptr,
                                 nullptr),
                  S_OK);
        EXPECT_EQ(raised.get().vt, VT_BOOL) << what;
        EXPECT_EQ(raised.get().boolVal, VARIANT_TRUE) << what;
    }
    EXPECT_EQ(engine->Close(), S_OK);
}

}  // namespace
}  // namespace zqtest
