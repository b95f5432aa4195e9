#pragma once
// Validators made through the registry and the DLL's class factories, driven through their
// interfaces against the simulated host's scenes. Every out parameter starts at a sentinel,
// so that a check tells "left alone" from "written null" from "written".
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/TextConv.h"
#include "support/CanUnloadNow.h"

namespace zqtest {

using fw::ComPtr;

inline std::string SourceFile(const std::string& relative) {
    const char* source = std::getenv("ZQ_SOURCE");
    return std::string(source ? source : ".") + "\\" + relative;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a call left in an out BSTR: nothing (the sentinel stayed), null, or a text.
class OutText {
public:
    OutText() = default;  // left alone
    OutText(std::wstring text) : m_state(State::Text), m_text(std::move(text)) {}
    OutText(const wchar_t* text) : OutText(std::wstring(text)) {}
    static OutText Null() {
        OutText out;
        out.m_state = State::Null;
        return out;
    }

    friend bool operator==(const OutText&, const OutText&) = default;
    friend std::ostream& operator<<(std::ostream& os, const OutText& t) {
        switch (t.m_state) {
        case State::Untouched: return os << "(untouched)";
        case State::Null: return os << "(null)";
        case State::Text: break;
        }
        return os << '"' << fw::ToNarrow(t.m_text) << '"';
    }

private:
    enum class State { Untouched, Null, Text };
    State m_state = State::Untouched;
    std::wstring m_text;
};

// An out BSTR slot at a sentinel for one call; Take() owns and frees what the call wrote.
class OutSlot {
public:
    OutSlot() = default;
    OutSlot(const OutSlot&) = delete;
    OutSlot& operator=(const OutSlot&) = delete;

    BSTR* put() noexcept { return &m_slot; }
    OutText Take() {
        if (m_slot == m_sentinel.get()) return {};
        fw::Bstr written = fw::Bstr::Attach(m_slot);
        m_slot = m_sentinel.get();
        return written.get() ? OutText(std::wstring(written.view())) : OutText::Null();
    }

private:
    fw::Bstr m_sentinel{L"untouched"};
    BSTR m_slot = m_sentinel.get();
};

inline constexpr long kUntouchedFlag = 0x5A5A;

// What one ValidateName or ValidateObject call answered.
struct Verdict {
    HRESULT hr = E_UNEXPECTED;
    long valid = kUntouchedFlag;
    OutText text;
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Verdict& v) {
    return os << "hr=0x" << std::hex << static_cast<unsigned long>(v.hr) << std::dec << " valid=" << v.valid
              << " text=" << v.text;
}

// `call(long* valid, BSTR* text)` with both out parameters at their sentinels.
template <class Call>
Verdict Judge(Call&& call) {
    OutSlot text;
    Verdict v;
    v.hr = call(&v.valid, text.put());
    v.text = text.Take();
    return v;
}

inline Verdict NameVerdict(IZQTypeValidator* validator, const wchar_t* name) {
    fw::Bstr bstr(name);
    return Judge([&](long* valid, BSTR* text) { return validator->ValidateName(bstr.get(), valid, text); });
}

inline Verdict ObjectVerdict(IZQTypeValidator* validator, IMORBComparable* object) {
    return Judge([&](long* valid, BSTR* text) { return validator->ValidateObject(object, valid, text); });
}

inline const Verdict kValid{S_OK, 1, {}};
inline Verdict Invalid(OutText text) { return {S_OK, 0, std::move(text)}; }

// The verdicts of a table of names.
struct NameCase {
    const wchar_t* name;
    Verdict verdict;
};

inline void ExpectNameVerdicts(IZQTypeValidator* validator, std::span<const NameCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(NameVerdict(validator, c.name), c.verdict) << fw::ToNarrow(c.name);
}

// Texts of the library's string table that several validators answer with.
inline const std::wstring kNotHostObject = L"给定对象不是 MIRVEX 对象。";
inline const std::wstring kEmptyName = L"实体名称为空";

// A successful verdict with the flag and text given.
inline void ExpectVerdict(const Verdict& got, long valid, OutText text, const std::string& what) {
    EXPECT_EQ(got, (Verdict{S_OK, valid, std::move(text)})) << what;
}

// The simulated host's reference of a scene object.
inline ComPtr<IMORBComparable> Ref(const char* id) {
    ITApiObj* raw = nullptr;
    EXPECT_TRUE(ApiId2ITApiObj(ApiId(id), raw)) << id;
    return ComPtr<IMORBComparable>::attach(raw);
}

// The simulated host's task comparable of a scene object.
inline ComPtr<IMORBComparable> TaskRef(const char* id) {
    ComPtr<IMORBComparable> task;
    EXPECT_EQ(hostsimCreateTaskComparable(ApiId(id), task.put()), S_OK) << id;
    return task;
}

// The id of a comparable the validators handed out ("" when it names no object).
inline std::string IdOf(IMORBComparable* object) {
    ComPtr<ITApiObj> ref;
    ApiId id;
    if (object && SUCCEEDED(object->QueryInterface(IID_ITApiObj, ref.put_void()))) ITApiObj2ApiId(ref.get(), id);
    return id.id();
}

inline IMORBComparable* const kSentinelObject = reinterpret_cast<IMORBComparable*>(0x5a5a);

// CreateValidObject: the HRESULT, whether the out pointer was written, the id handed out.
struct Created {
    HRESULT hr = E_UNEXPECTED;
    std::string id;
    bool outTouched = false;
    friend bool operator==(const Created&, const Created&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Created& c) {
    return os << "hr=0x" << std::hex << static_cast<unsigned long>(c.hr) << std::dec << " id=" << c.id
              << (c.outTouched ? " written" : " untouched");
}

inline Created CreateObject(IZQTypeValidator* validator, const wchar_t* name) {
    fw::Bstr bstr(name);
    IMORBComparable* out = kSentinelObject;
    Created c;
    c.hr = validator->CreateValidObject(bstr.get(), &out);
    c.outTouched = out != kSentinelObject;
    if (c.outTouched && out) c.id = IdOf(ComPtr<IMORBComparable>::attach(out).get());
    return c;
}

// CreateValidName: the HRESULT and what the out BSTR holds.
struct Named {
    HRESULT hr = E_UNEXPECTED;
    OutText name;
    friend bool operator==(const Named&, const Named&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Named& n) {
    return os << "hr=0x" << std::hex << static_cast<unsigned long>(n.hr) << std::dec << " name=" << n.name;
}

inline Named CreateName(IZQTypeValidator* validator, IMORBComparable* object) {
    OutSlot out;
    Named n;
    n.hr = validator->CreateValidName(object, out.put());
    n.name = out.Take();
    return n;
}

template <class I = IZQTypeValidator>
ComPtr<I> Make(REFCLSID clsid) {
    ComPtr<I> out;
    EXPECT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(I), out.put_void()), S_OK);
    return out;
}

inline HRESULT Call(HRESULT (STDMETHODCALLTYPE IZQObjectTypeValidator::*method)(BSTR), IZQObjectTypeValidator* v,
                    const wchar_t* text) {
    fw::Bstr bstr(text);
    return (v->*method)(bstr.get());
}

// A validator configured through IZQObjectTypeValidator, judged through IZQTypeValidator.
struct TypeConfig {
    std::vector<const wchar_t*> types;
    std::vector<const wchar_t*> ignored;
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
    const std::pair<HRESULT (STDMETHODCALLTYPE IZQObjectTypeValidator::*)(BSTR), const wchar_t*> texts[] = {
        {&IZQObjectTypeValidator::SetErrorInvalidString, config.invalidString},
        {&IZQObjectTypeValidator::SetErrorInvalidObject, config.invalidObject},
        {&IZQObjectTypeValidator::SetErrorEmptyName, config.emptyName},
    };
    for (const auto& [method, text] : texts) {
        if (text) {
            EXPECT_EQ(Call(method, v.get(), text), S_OK);
        }
    }
    if (config.emptyNameValid) {
        EXPECT_EQ(v->SetEmptyNameValidation(1), S_OK);
    }
    return v.template try_query<IZQTypeValidator>();
}

// host.dll holds a module lock for each of its live objects: S_OK means none is alive.
inline HRESULT HostCanUnloadNow() { return CanUnloadNow(L"host.dll"); }

// The validators' scenes, by path below the sources.
inline constexpr const char* kWeldCell = "scenes\\weld-cell.json";
// Shared display names, prototypes, relatable kinds.
inline constexpr const char* kTypeCell = "tests\\validators_type\\type-cell.json";
// Location operations, other objects of the same display names, and an object whose
// private name differs from its display name.
inline constexpr const char* kLocationCell = "tests\\validators\\location-cell.json";

// One scene per test (the weld cell unless a test loads another), COM for the process.
class ValidatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }
    void SetUp() override { LoadScene(kWeldCell); }
    void TearDown() override { hostsimClearFailures(); }

    // A scene file by its path below the sources.
    static void LoadScene(const std::string& relative) { LoadSceneText(ReadText(SourceFile(relative)), relative); }
    static void LoadSceneText(const std::string& json, const std::string& name = "fixture.json") {
        std::string error;
        ASSERT_TRUE(hostsimLoadSceneText(json, name, error)) << error;
    }
    static void LoadTypeCell() { LoadScene(kTypeCell); }
};

}  // namespace zqtest
