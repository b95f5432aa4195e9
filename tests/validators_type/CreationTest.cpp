// The seven validators through the registry: ProgIDs, aggregation, the interfaces they
// answer, the pointer checks they share, and configuration the way scripts do it.
#include <activscp.h>

#include "support/ValidatorKit.h"
#include "framework/GuidLiteral.h"
#include "framework/Variant.h"

namespace zqtest {
namespace {

// Puts one table of classes through creation, aggregation and null-pointer checks, with two flags
// in each row choosing the expected outcome. Three of the classes are then configured through
// IDispatch, first by direct calls and then by a VBScript function that creates and returns them.
// Both routes end at IZQTypeValidator on the same object, so the verdicts show that the settings
// arrived. Outer and ScriptSite live on the stack, so whatever refers to them has to let go before
// they leave scope.
struct ClassRow {
    const char* name;
    // The expected class id; a pointer, so that the row refers to the constant and does not copy
    // it.
    const CLSID* clsid;
    // The plain ProgID first, then the one with the version suffix. Each of them must resolve to
    // clsid.
    std::vector<const wchar_t*> progIds;
    // When false, creation with an outer object must fail with CLASS_E_NOAGGREGATION.
    bool aggregatable;
    // Whether a query for IDispatch succeeds, and so whether a script can configure the class.
    bool dispatch;
};

// The unloaded validator's two ProgIDs are both 39 characters: 11 for "ZQControls." and 28 for the
// rest. To make room for ".1" the versioned one loses three letters of the class name, the plain
// one only the last. The other rows keep their names whole, even the longer connected one, so the
// cut must not be applied to them.
const ClassRow kClasses[] = {
    {"ZQObjectTypeValidator", &CLSID_ZQObjectTypeValidator,
     {L"ZQControls.ZQObjectTypeValidator", L"ZQControls.ZQObjectTypeValidator.1"}, true, true},
    {"ZQUnloadedObjectTypeValidator", &CLSID_ZQUnloadedObjectTypeValidator,
     {L"ZQControls.ZQUnloadedObjectTypeValidato", L"ZQControls.ZQUnloadedObjectTypeValida.1"}, true, true},
    {"ZQQivObjectTypeValidator", &CLSID_ZQQivObjectTypeValidator,
     {L"ZQControls.ZQQivObjectTypeValidator", L"ZQControls.ZQQivObjectTypeValidator.1"}, true, true},
    {"ZQConnectedObjectTypeValidator", &CLSID_ZQConnectedObjectTypeValidator,
     {L"ZQControls.ZQConnectedObjectTypeValidator", L"ZQControls.ZQConnectedObjectTypeValidator.1"}, true, true},
    {"CoZQOperationRelationValidator", &CLSID_CoZQOperationRelationValidator,
     {L"ZQControls.CoZQOperationRelationValidator", L"ZQControls.CoZQOperationRelationValidator.1"}, true, false},
    {"ZQNewOpTarValidator", &CLSID_ZQNewOpTarValidator,
     {L"ZQControls.ZQNewOpTarValidator", L"ZQControls.ZQNewOpTarValidator.1"}, false, false},
    {"ZQSimulatedObjectForNewOperationValidator", &CLSID_ZQSimulatedObjectForNewOperationValidator,
     {L"ZQControls.ZQSimulatedObjectForNewOperationValidator",
      L"ZQControls.ZQSimulatedObjectForNewOperationValidator.1"},
     false, false},
};

class Creation : public ValidatorTest {};

TEST_F(Creation, ByProgIdAndClsid) {
    for (const auto& row : kClasses) {
        for (const wchar_t* progId : row.progIds) {
            CLSID clsid{};
            ASSERT_EQ(::CLSIDFromProgID(progId, &clsid), S_OK) << fw::Bstr(progId).ToNarrow();
            EXPECT_TRUE(IsEqualCLSID(clsid, *row.clsid)) << fw::Bstr(progId).ToNarrow();
        }
        ComPtr<IZQTypeValidator> v;
        EXPECT_EQ(::CoCreateInstance(*row.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZQTypeValidator, v.put_void()),
                  S_OK)
            << row.name;
        ComPtr<IDispatch> dispatch;
        // Compares success with the flag, so a class without IDispatch may refuse with whichever
        // error code it likes.
        EXPECT_EQ(SUCCEEDED(v->QueryInterface(IID_IDispatch, dispatch.put_void())), row.dispatch) << row.name;
    }
    CLSID clsid{};
    // The full name must stay unregistered; clients can reach this class only by its shortened
    // ProgIDs.
    EXPECT_NE(::CLSIDFromProgID(L"ZQControls.ZQUnloadedObjectTypeValidator", &clsid), S_OK)
        << "the unloaded validator's ProgIDs are cut to 39 characters";
}

// An outer object holding its inner validator's non-delegating unknown.
class Outer : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        // Answered here because the outer object is the identity of the whole. Passed on to inner,
        // the query would return the validator's own unknown and the identity check below would
        // fail.
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        // inner is still empty while the validator is being created, so a query made during that
        // time is refused.
        return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Only counts and deletes nothing, since the object lives on the stack.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    ComPtr<IUnknown> inner;
    // The 1 stands for the stack owner, so a return to 1 shows that the validator gave back each
    // reference it took.
    ULONG refs = 1;
};

TEST_F(Creation, AggregationWhereTheMapSaysSo) {
    for (const auto& row : kClasses) {
        Outer outer;
        // Starts as a non-null junk value, so that the null expected after a refusal proves the
        // call cleared it.
        IUnknown* raw = reinterpret_cast<IUnknown*>(0x1);
        // COM allows only IID_IUnknown when an outer object is given, because the creator must
        // receive the inner object's own unknown.
        const HRESULT hr = ::CoCreateInstance(*row.clsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                              reinterpret_cast<void**>(&raw));
        if (!row.aggregatable) {
            EXPECT_EQ(hr, CLASS_E_NOAGGREGATION) << row.name;
            EXPECT_EQ(raw, nullptr) << row.name;
            continue;
        }
        ASSERT_EQ(hr, S_OK) << row.name;
        outer.inner = ComPtr<IUnknown>::attach(raw);
        {
            // Through the outer, the aggregated validator judges as a standalone one.
            ComPtr<IZQTypeValidator> v;
            // The interface obtained this way counts its references on the outer object, which is
            // why it has to be gone before the count is checked.
            ASSERT_EQ(outer.QueryInterface(IID_IZQTypeValidator, v.put_void()), S_OK) << row.name;
            ComPtr<IUnknown> identity;
            ASSERT_EQ(v->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
            // Asking the inner interface for IUnknown must lead back to the outer object,
            // otherwise the two would look like separate COM objects.
            EXPECT_EQ(identity.get(), static_cast<IUnknown*>(&outer)) << row.name;
            // Nothing has been configured yet: a fresh aggregatable validator accepts R1 and
            // refuses a null object.
            EXPECT_EQ(NameVerdict(v.get(), L"R1").valid, 1) << row.name;
            EXPECT_EQ(ObjectVerdict(v.get(), nullptr).valid, 0) << row.name;
        }
        // v and identity went out of scope with the block, so this drops the last pointer held by
        // the test before the outer count is compared.
        outer.inner.reset();
        EXPECT_EQ(outer.refs, 1u) << row.name;
    }
}

TEST_F(Creation, NullVerdictPointersWriteNothing) {
    for (const auto& row : kClasses) {
        auto v = Make<IZQTypeValidator>(*row.clsid);
        ASSERT_TRUE(v) << row.name;
        fw::Bstr name(L"R1");
        auto object = Ref("robot_1");
        // Gives the slot a known non-null pointer. The later check compares addresses, so even a
        // replacement with equal text would be noticed.
        fw::Bstr sentinel(L"untouched");
        BSTR text = sentinel.get();
        long flag = kUntouchedFlag;
        EXPECT_EQ(v->ValidateName(name.get(), nullptr, &text), E_POINTER) << row.name;
        EXPECT_EQ(v->ValidateObject(object.get(), nullptr, &text), E_POINTER) << row.name;
        EXPECT_EQ(text, sentinel.get()) << row.name;
        // The other half of the rule: with the text pointer missing, the flag must not be written
        // either.
        EXPECT_EQ(v->ValidateName(name.get(), &flag, nullptr), E_POINTER) << row.name;
        EXPECT_EQ(v->ValidateObject(object.get(), &flag, nullptr), E_POINTER) << row.name;
        EXPECT_EQ(flag, kUntouchedFlag) << row.name;
        // The two Create methods have a single out parameter and refuse null in the same way.
        EXPECT_EQ(v->CreateValidObject(name.get(), nullptr), E_POINTER) << row.name;
        EXPECT_EQ(v->CreateValidName(object.get(), nullptr), E_POINTER) << row.name;
    }
}

// Calls a method of a dispatch interface by name, as a script engine does.
HRESULT InvokeByName(IDispatch* dispatch, const wchar_t* method, std::vector<fw::Variant> args) {
    DISPID id = DISPID_UNKNOWN;
    // GetIDsOfNames takes non-const strings but does not change them, so the cast only satisfies
    // its signature.
    LPOLESTR names[] = {const_cast<LPOLESTR>(method)};
    HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // DISPPARAMS expects the last argument first: a call (a, b) is passed as {b, a}. These are
    // shallow copies of the VARIANT structs, so args still owns the strings and has to outlive the
    // call.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->get());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    fw::Variant result;
    // Zeroed because the three strings are freed whether or not the method raised an error, and
    // freeing a null BSTR does nothing.
    EXCEPINFO exception{};
    hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.receive(), &exception,
                          nullptr);
    ::SysFreeString(exception.bstrSource);
    ::SysFreeString(exception.bstrDescription);
    ::SysFreeString(exception.bstrHelpFile);
    // A failure of the method shows up as a failed HRESULT, so callers test only for that and not
    // for a particular code.
    return hr;
}

template <class... T>
std::vector<fw::Variant> Args(T&&... values) {
    // Holds the values in the order written; InvokeByName does the reversing. Each value becomes
    // one Variant, and with no values the list is empty.
    std::vector<fw::Variant> args;
    (args.emplace_back(std::forward<T>(values)), ...);
    return args;
}

TEST_F(Creation, ConfiguredThroughIDispatch) {
    for (const CLSID* clsid : {&CLSID_ZQObjectTypeValidator, &CLSID_ZQUnloadedObjectTypeValidator,
                               &CLSID_ZQConnectedObjectTypeValidator}) {
        auto dispatch = Make<IDispatch>(*clsid);
        ASSERT_TRUE(dispatch);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"AddType", Args(fw::Bstr(L"Robot"))), S_OK);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"AddIgnoreType", Args(fw::Bstr(L"Gun"))), S_OK);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"SetErrorInvalidString", Args(fw::Bstr(L"脚本：%s"))), S_OK);
        EXPECT_EQ(InvokeByName(dispatch.get(), L"SetErrorEmptyName", Args(fw::Bstr(L"空"))), S_OK);
        // With 0 passed here, the empty name checked below is refused with the text set by
        // SetErrorEmptyName.
        EXPECT_EQ(InvokeByName(dispatch.get(), L"SetEmptyNameValidation", Args(0)), S_OK);
        // An unknown type name has to come back as an error to the script. The verdicts below show
        // that Robot and Gun keep their effect afterwards.
        EXPECT_TRUE(FAILED(InvokeByName(dispatch.get(), L"AddType", Args(fw::Bstr(L"NoSuchType")))));
        // Another interface of the same object, so the verdicts read the settings made through
        // IDispatch.
        auto v = dispatch.try_query<IZQTypeValidator>();
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, "accepted through IDispatch");
        // The %s in the configured text is replaced by the refused name, giving the prefix
        // followed by WeldGun_A.
        ExpectVerdict(NameVerdict(v.get(), L"WeldGun_A"), 0, L"脚本：WeldGun_A", "ignored through IDispatch");
        ExpectVerdict(NameVerdict(v.get(), L""), 0, L"空", "empty-name text through IDispatch");
    }
}

// The 64-bit script parser (IActiveScriptParse64), which mingw's uuid library lacks.
constexpr IID kIidActiveScriptParse = fw::Guid("{C7EF7658-E1EE-480E-97EA-D52CB4D76D17}");

// A VBScript engine in this process, so that the script's validators share the scene.
class ScriptSite : public IActiveScriptSite {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = (riid == IID_IUnknown || riid == IID_IActiveScriptSite) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    // Fixed values in place of a count: the site lives on the stack of the test, so no release may
    // destroy it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetLCID(LCID*) override { return E_NOTIMPL; }
    // The script gets no named items from the host; it reaches the validators through CreateObject
    // alone.
    STDMETHODIMP GetItemInfo(LPCOLESTR, DWORD, IUnknown**, ITypeInfo**) override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override {
        EXCEPINFO info{};
        if (SUCCEEDED(error->GetExceptionInfo(&info))) {
            // Attach takes ownership of the description and frees it with the temporary, which
            // leaves only the other two strings to free by hand.
            errors += fw::Bstr::Attach(info.bstrDescription).ToNarrow() + ";";
            ::SysFreeString(info.bstrSource);
            ::SysFreeString(info.bstrHelpFile);
        }
        return S_OK;
    }
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }
    // Descriptions of script errors, each followed by a semicolon. They add up over the whole test
    // and are printed when an assertion on the script fails.
    std::string errors;
};

TEST_F(Creation, ConfiguredByAVBScriptClient) {
    CLSID vbscript{};
    ASSERT_EQ(::CLSIDFromProgID(L"VBScript", &vbscript), S_OK);
    ComPtr<IActiveScript> engine;
    ASSERT_EQ(::CoCreateInstance(vbscript, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript, engine.put_void()), S_OK);
    ScriptSite site;
    ASSERT_EQ(engine->SetScriptSite(&site), S_OK);
    ComPtr<IActiveScriptParse> parse;
    ASSERT_EQ(engine->QueryInterface(kIidActiveScriptParse, parse.put_void()), S_OK);
    // The engine has to be initialized before it is given any script text.
    ASSERT_EQ(parse->InitNew(), S_OK);
    // MakeValidator configures a validator by late-bound calls and returns it. UnknownTypeRaises
    // turns off script error handling, so that a failing AddType lands in Err and can be returned
    // as a Boolean and does not end the script.
    const wchar_t* code =
        L"Function MakeValidator(progId)\n"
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
    // Connecting starts the engine, so the two functions are defined before they are called
    // through the script's dispatch.
    ASSERT_EQ(engine->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
    ComPtr<IDispatch> script;
    ASSERT_EQ(engine->GetScriptDispatch(nullptr, script.put()), S_OK);

    // The middle entry is the shortened ProgID with its version suffix, so this list covers both
    // plain and versioned names.
    for (const wchar_t* progId : {L"ZQControls.ZQObjectTypeValidator", L"ZQControls.ZQUnloadedObjectTypeValida.1",
                                  L"ZQControls.ZQConnectedObjectTypeValidator"}) {
        const std::string what = fw::Bstr(progId).ToNarrow();
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"MakeValidator")};
        ASSERT_EQ(script->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        fw::Variant arg{fw::Bstr(progId)};
        // One argument, so there is no order to reverse. The same params serve the second function
        // too, as both take just the ProgID, and arg must live until that call is done.
        DISPPARAMS params{const_cast<VARIANT*>(&arg.get()), nullptr, 1, 0};
        fw::Variant result;
        ASSERT_EQ(script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.receive(),
                                 nullptr, nullptr),
                  S_OK)
            << what << " " << site.errors;
        const VARIANT& made = result.get();
        // Checked before pdispVal is read, because that union member is meaningful only for
        // VT_DISPATCH.
        ASSERT_EQ(made.vt, VT_DISPATCH) << what;
        ComPtr<IZQTypeValidator> v;
        // v takes its own reference, while result keeps the one the script returned until the end
        // of this pass.
        ASSERT_EQ(made.pdispVal->QueryInterface(IID_IZQTypeValidator, v.put_void()), S_OK) << what;
        ExpectVerdict(NameVerdict(v.get(), L"R1"), 1, {}, what + ": accepted type");
        ExpectVerdict(NameVerdict(v.get(), L"WeldGun_A"), 0, L"脚本：WeldGun_A", what + ": ignored type");
        ExpectVerdict(NameVerdict(v.get(), L""), 0, L"脚本：空", what + ": empty-name text");
        // The text for a refused object is set apart from the one for a refused name, and holds no
        // %s.
        ExpectVerdict(ObjectVerdict(v.get(), Ref("part_1").get()), 0, L"不是机器人", what + ": refused object");

        LPOLESTR raises[] = {const_cast<LPOLESTR>(L"UnknownTypeRaises")};
        ASSERT_EQ(script->GetIDsOfNames(IID_NULL, raises, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        fw::Variant raised;
        ASSERT_EQ(script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, raised.receive(),
                                 nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(raised.get().vt, VT_BOOL) << what;
        // VARIANT_TRUE is -1, so the value is compared with that constant and not with 1.
        EXPECT_EQ(raised.get().boolVal, VARIANT_TRUE) << what;
    }
    // Closing makes the engine let go of the site, which has to happen while site is still in
    // scope.
    EXPECT_EQ(engine->Close(), S_OK);
}

}  // namespace
}  // namespace zqtest
