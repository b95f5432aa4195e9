/*
 * Makes validators through COM and turns each answer into a plain value that a test can compare.
 * Judge, CreateObject and CreateName fill the out parameters with sentinels before the call, so an
 * untouched value can be told from a written one. Configured creates a validator, sets it up
 * through one interface and returns it through the other. Scenes starts COM for the suite, loads
 * the weld cell before each test and clears injected host failures after it.
 */
#pragma once
// Validators made through the registry and judged on the simulated host's scenes.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"

namespace vt {

using fw::ComPtr;

// Without ZQ_SOURCE the path is relative to the current directory: scenes\weld-cell.json becomes
// .\scenes\weld-cell.json.
inline std::string SourceFile(const std::string& relative) {
    const char* source = std::getenv("ZQ_SOURCE");
    return std::string(source ? source : ".") + "\\" + relative;
}

// Binary mode keeps line endings as stored. A file that cannot be opened yields an empty string,
// so a wrong path first shows when the text is parsed.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a ValidateName or ValidateObject call answered. `text` is set only when the call
// wrote an error text (the out pointer starts at a sentinel the validator must not touch).
struct Verdict {
    HRESULT hr = E_UNEXPECTED;
    long valid = -1;
    std::optional<std::wstring> text;
};

// It is neither 0 nor 1, so a validator that leaves the flag alone matches neither verdict.
inline constexpr long kUntouchedFlag = 0x5A5A;

template <class Call>
Verdict Judge(Call&& call) {
    fw::Bstr sentinel(L"untouched");
    BSTR text = sentinel.get();
    Verdict v;
    v.valid = kUntouchedFlag;
    v.hr = call(&v.valid, &text);
    // Pointers are compared, not characters, so even a written text that reads "untouched" counts
    // as written. Attach then takes over the new BSTR, while the sentinel stays with its own Bstr.
    if (text != sentinel.get()) {
        fw::Bstr written = fw::Bstr::Attach(text);
        v.text = std::wstring(written.view());
    }
    return v;
}

inline Verdict NameVerdict(IZQTypeValidator* validator, const wchar_t* name) {
    fw::Bstr bstr(name);
    return Judge([&](long* valid, BSTR* text) { return validator->ValidateName(bstr.get(), valid, text); });
}

inline Verdict ObjectVerdict(IZQTypeValidator* validator, IMORBComparable* object) {
    return Judge([&](long* valid, BSTR* text) { return validator->ValidateObject(object, valid, text); });
}

// The host object reference of a scene object.
inline ComPtr<IMORBComparable> Ref(const char* id) {
    ITApiObj* raw = nullptr;
    // An unknown id gives an empty pointer and no test failure, so a caller's get() is null in
    // that case. On success attach takes over the reference that came back.
    if (!ApiId2ITApiObj(ApiId(id), raw)) return {};
    return ComPtr<IMORBComparable>::attach(raw);
}

inline ComPtr<IMORBComparable> TaskRef(const char* id) {
    ComPtr<IMORBComparable> task;
    if (FAILED(hostsimCreateTaskComparable(ApiId(id), task.put()))) return {};
    return task;
}

// The id of a comparable the validators handed out ("" when it names no object).
inline std::string IdOf(IMORBComparable* object) {
    ComPtr<ITApiObj> ref;
    ApiId id;
    if (object && SUCCEEDED(object->QueryInterface(IID_ITApiObj, ref.put_void()))) ITApiObj2ApiId(ref.get(), id);
    return id.id();
}

// CreateValidObject: the HRESULT, whether the out pointer was written, the id handed out.
struct Created {
    HRESULT hr = E_UNEXPECTED;
    std::string id;
    bool outTouched = false;
};

inline Created CreateObject(IZQTypeValidator* validator, const wchar_t* name) {
    fw::Bstr bstr(name);
    // This address is only compared and must not be dereferenced or released.
    IMORBComparable* const sentinel = reinterpret_cast<IMORBComparable*>(0x1234);
    IMORBComparable* out = sentinel;
    Created c;
    c.hr = validator->CreateValidObject(bstr.get(), &out);
    c.outTouched = out != sentinel;
    // A written null sets outTouched but leaves the id empty; only a real object is owned and
    // asked for its id.
    if (c.outTouched && out) {
        auto owned = ComPtr<IMORBComparable>::attach(out);
        c.id = IdOf(owned.get());
    }
    return c;
}

struct Named {
    HRESULT hr = E_UNEXPECTED;
    std::optional<std::wstring> name;  // set when the out BSTR was written (null written: L"<null>")
};

inline Named CreateName(IZQTypeValidator* validator, IMORBComparable* object) {
    fw::Bstr sentinel(L"untouched");
    BSTR out = sentinel.get();
    Named n;
    n.hr = validator->CreateValidName(object, &out);
    if (out != sentinel.get()) {
        fw::Bstr written = fw::Bstr::Attach(out);
        // A marker text keeps a written null apart from a written empty string.
        n.name = written.get() ? std::wstring(written.view()) : std::wstring(L"<null>");
    }
    return n;
}

template <class I>
ComPtr<I> Make(REFCLSID clsid) {
    ComPtr<I> out;
    // A failure is recorded but does not stop the test; the pointer returned is then empty, so
    // callers have to check it before use.
    EXPECT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(I), out.put_void()), S_OK);
    return out;
}

// Taking the method as a parameter lets one wrapper serve the setters that take a single BSTR. The
// calling convention belongs to the pointer type and must match the interface's.
inline HRESULT Call(HRESULT (STDMETHODCALLTYPE IZQObjectTypeValidator::*method)(BSTR), IZQObjectTypeValidator* v,
                    const wchar_t* text) {
    fw::Bstr bstr(text);
    return (v->*method)(bstr.get());
}

// A validator configured through IZQObjectTypeValidator, judged through IZQTypeValidator.
struct TypeConfig {
    std::vector<const wchar_t*> types;
    std::vector<const wchar_t*> ignored;
    // Null means that the setter is not called and the validator keeps its default; an empty
    // string would still be passed on.
    const wchar_t* invalidString = nullptr;
    const wchar_t* invalidObject = nullptr;
    const wchar_t* emptyName = nullptr;
    bool emptyNameValid = false;
};

inline ComPtr<IZQTypeValidator> Configured(REFCLSID clsid, const TypeConfig& config) {
    auto v = Make<IZQObjectTypeValidator>(clsid);
    if (!v) return {};
    for (auto t : config.types) EXPECT_EQ(Call(&IZQObjectTypeValidator::AddType, v.get(), t), S_OK);
    for (auto t : config.ignored) EXPECT_EQ(Call(&IZQObjectTypeValidator::AddIgnoreType, v.get(), t), S_OK);
    if (config.invalidString) {
        EXPECT_EQ(Call(&IZQObjectTypeValidator::SetErrorInvalidString, v.get(), config.invalidString), S_OK);
    }
    if (config.invalidObject) {
        EXPECT_EQ(Call(&IZQObjectTypeValidator::SetErrorInvalidObject, v.get(), config.invalidObject), S_OK);
    }
    if (config.emptyName) {
        EXPECT_EQ(Call(&IZQObjectTypeValidator::SetErrorEmptyName, v.get(), config.emptyName), S_OK);
    }
    // False leaves the validator's default in place and does not switch the setting off
    // explicitly.
    if (config.emptyNameValid) {
        EXPECT_EQ(v->SetEmptyNameValidation(1), S_OK);
    }
    return v.template try_query<IZQTypeValidator>();
}

// Every host object the library may still hold keeps host.dll from unloading.
inline HRESULT HostCanUnloadNow() {
    using Fn = HRESULT(__stdcall*)();
    // GetModuleHandleA finds the DLL only if it is already loaded and adds no reference, so the
    // question itself does not load it or keep it in memory.
    auto fn = reinterpret_cast<Fn>(::GetProcAddress(::GetModuleHandleA("host.dll"), "DllCanUnloadNow"));
    return fn ? fn() : E_FAIL;
}

class Scenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }
    void SetUp() override { LoadScene("scenes\\weld-cell.json"); }
    void TearDown() override { hostsimClearFailures(); }

    // ASSERT leaves only this function. During SetUp that keeps the test body from running, but a
    // body that calls it carries on after a failed load.
    static void LoadScene(const std::string& relative) {
        std::string error;
        ASSERT_TRUE(hostsimLoadSceneText(ReadText(SourceFile(relative)), relative, error)) << error;
    }
    static void LoadTypeCell() { LoadScene("tests\\validators_type\\type-cell.json"); }
};

inline std::string Describe(const Verdict& v) {
    std::ostringstream s;
    // The cast prints a failure code as unsigned hex, E_FAIL as 0x80004005; the stream then
    // returns to decimal for the flag.
    s << "hr=0x" << std::hex << static_cast<unsigned long>(v.hr) << std::dec << " valid=" << v.valid << " text=";
    if (v.text) {
        s << '"' << fw::Bstr(*v.text).ToNarrow() << '"';
    } else {
        s << "(untouched)";
    }
    return s.str();
}

// A refusal must still return S_OK, since the answer travels in the flag. Passing {} for the text
// demands an untouched out pointer, whereas L"" demands a written empty text.
inline void ExpectVerdict(const Verdict& got, long valid, std::optional<std::wstring> text, const std::string& what) {
    EXPECT_EQ(got.hr, S_OK) << what << ": " << Describe(got);
    EXPECT_EQ(got.valid, valid) << what << ": " << Describe(got);
    EXPECT_EQ(got.text, text) << what << ": " << Describe(got);
}

}  // namespace vt
