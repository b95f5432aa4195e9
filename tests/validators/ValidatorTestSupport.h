#pragma once
// Validators made through the registry and the DLL's class factories, driven through
// IZQTypeValidator against the simulated host.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "HostApi.h"
#include "HostSim.h"
#include "ZQControls.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/TextConv.h"
#include "../host/HostTestScene.h"

namespace zqtest {

// What one ValidateName/ValidateObject call answered; `text` is nullopt when nothing was
// written (the slot stayed null).
struct Verdict {
    HRESULT hr = E_UNEXPECTED;
    long valid = -1;
    std::optional<std::wstring> text;
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Verdict& v) {
    os << "hr=0x" << std::hex << v.hr << std::dec << " valid=" << v.valid << " text=";
    if (!v.text) return os << "(none)";
    return os << fw::ToNarrow(*v.text);
}

inline Verdict Collect(HRESULT hr, long valid, BSTR text) {
    Verdict v{hr, valid, std::nullopt};
    if (text) v.text = std::wstring(text, ::SysStringLen(text));
    ::SysFreeString(text);
    return v;
}

inline Verdict ValidateName(IZQTypeValidator* validator, const wchar_t* name) {
    fw::Bstr typed(name);
    long valid = -1;
    BSTR text = nullptr;
    const HRESULT hr = validator->ValidateName(typed.get(), &valid, &text);
    return Collect(hr, valid, text);
}

inline Verdict ValidateObject(IZQTypeValidator* validator, IMORBComparable* object) {
    long valid = -1;
    BSTR text = nullptr;
    const HRESULT hr = validator->ValidateObject(object, &valid, &text);
    return Collect(hr, valid, text);
}

// The simulated host's reference of an object.
inline fw::ComPtr<IMORBComparable> Reference(const char* id) {
    ITApiObj* raw = nullptr;
    EXPECT_TRUE(ApiId2ITApiObj(ApiId(id), raw)) << id;
    return fw::ComPtr<IMORBComparable>::attach(raw);
}

inline fw::ComPtr<IMORBComparable> TaskOf(const char* id) {
    fw::ComPtr<IMORBComparable> task;
    EXPECT_EQ(hostsimCreateTaskComparable(ApiId(id), task.put()), S_OK) << id;
    return task;
}

// The object id of a comparable the validators handed out ("" when it has none).
inline std::string IdOf(IMORBComparable* object) {
    auto reference = fw::ComPtr<IMORBComparable>(object).try_query<ITApiObj>();
    ApiId id;
    if (!reference || !ITApiObj2ApiId(reference.get(), id)) return {};
    return id.id();
}

// host.dll holds a module lock for each of its live objects: S_OK means none is alive.
inline HRESULT HostCanUnloadNow() {
    using CanUnload = HRESULT(__stdcall*)();
    auto f = reinterpret_cast<CanUnload>(::GetProcAddress(::GetModuleHandleA("host.dll"), "DllCanUnloadNow"));
    return f ? f() : E_FAIL;
}

// One scene per test (weld-cell.json unless a test loads its own), COM for the process.
class ValidatorTest : public WeldCell {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }

    template <class I = IZQTypeValidator>
    fw::ComPtr<I> Make(REFCLSID clsid) {
        fw::ComPtr<I> object;
        EXPECT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(I), object.put_void()), S_OK);
        return object;
    }

    void LoadScene(const std::string& json) {
        std::string error;
        ASSERT_TRUE(hostsimLoadSceneText(json, "fixture.json", error)) << error;
    }
};

}  // namespace zqtest
