// The type-filter validators configured the way script clients do it: through IDispatch
// and from a VBScript engine in this process.
#include "support/DispatchCall.h"
#include "support/ScriptSite.h"
#include "support/ValidatorKit.h"

namespace zqtest {
namespace {

// Configures the three type-filter validators by late-bound calls, as a script would, and judges
// the result from C++ through IZQTypeValidator. One test invokes the methods by name on IDispatch;
// the other lets VBScript functions create and configure the validator and hand it back as a
// dispatch pointer. Both check an accepted type, an ignored type, the empty-name text and an
// unknown type that has to fail.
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
        // Zero keeps empty names invalid, which the last verdict of this loop needs in order to
        // see the configured text.
        EXPECT_EQ(InvokeByName(dispatch.get(), L"SetEmptyNameValidation", Args(0)), S_OK);
        // The failed AddType must not disturb the filter: the verdicts below still rely on Robot
        // being accepted and Gun being ignored.
        EXPECT_TRUE(FAILED(InvokeByName(dispatch.get(), L"AddType", Args(fw::Bstr(L"NoSuchType")))));
        auto v = dispatch.try_query<IZQTypeValidator>();
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, "accepted through IDispatch");
        ExpectVerdict(NameVerdict(v.get(), L"WeldGun_A"), 0, L"脚本：WeldGun_A", "ignored through IDispatch");
        ExpectVerdict(NameVerdict(v.get(), L""), 0, L"空", "empty-name text through IDispatch");
    }
}

TEST_F(ScriptClients, ConfiguredByAVBScriptClient) {
    // MakeValidator has no error handling, so a failing setter ends the script call with an error.
    // UnknownTypeRaises turns on Resume Next so that it can read Err.Number and return the outcome
    // as a Boolean.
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
    InProcessScript script;
    ASSERT_EQ(script.Start(code), S_OK) << script.site.errors;

    // The second ProgID carries a version suffix and has exactly 39 characters, the most a ProgID
    // may have, so it cannot be written out in full.
    for (const wchar_t* progId : {L"ZQControls.ZQObjectTypeValidator", L"ZQControls.ZQUnloadedObjectTypeValida.1",
                                  L"ZQControls.ZQConnectedObjectTypeValidator"}) {
        const std::string what = fw::Bstr(progId).ToNarrow();
        const fw::Variant arg{fw::Bstr(progId)};
        fw::Variant result;
        ASSERT_EQ(script.Call(L"MakeValidator", arg.get(), result), S_OK) << what << " " << script.site.errors;
        const VARIANT& made = result.get();
        ASSERT_EQ(made.vt, VT_DISPATCH) << what;
        ComPtr<IZQTypeValidator> v;
        // The script's result holds a reference of its own; this query adds a separate one for the
        // C++ checks.
        ASSERT_EQ(made.pdispVal->QueryInterface(IID_IZQTypeValidator, v.put_void()), S_OK) << what;
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, what + ": accepted type");
        ExpectVerdict(NameVerdict(v.get(), L"WeldGun_A"), 0, L"脚本：WeldGun_A", what + ": ignored type");
        ExpectVerdict(NameVerdict(v.get(), L""), 0, L"脚本：空", what + ": empty-name text");
        ExpectVerdict(ObjectVerdict(v.get(), Ref("part_1").get()), 0, L"不是机器人", what + ": refused object");

        fw::Variant raised;
        ASSERT_EQ(script.Call(L"UnknownTypeRaises", arg.get(), raised), S_OK);
        EXPECT_EQ(raised.get().vt, VT_BOOL) << what;
        // VARIANT_TRUE is -1, so comparing the value with 1 would fail.
        EXPECT_EQ(raised.get().boolVal, VARIANT_TRUE) << what;
    }
    // The loop's validators and variants have gone out of scope by now, so the engine is closed
    // after they are released.
    EXPECT_EQ(script.Close(), S_OK);
}

}  // namespace
}  // namespace zqtest
