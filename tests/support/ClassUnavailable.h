#pragma once
// A class made unavailable for the length of a test: CoCreateInstance answers
// REGDB_E_CLASSNOTREG through a TreatAs entry to a class that does not exist. A test process
// that dies inside the scope leaves the entry behind; ClearStaleTreatAs (run by the tests'
// registration fixture, tests/support/ClearStaleTreatAs.cpp) takes such entries away again.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "framework/UniqueAny.h"

namespace zqtest {

// The class no server provides; only this helper ever treats a class as it.
inline constexpr CLSID kNowhereClsid = {0x6f1d2a77, 0x0c1e, 0x4d5b, {0x9a, 0x11, 0x3c, 0x5e, 0x27, 0x80, 0x44, 0x19}};

class ClassUnavailable {
public:
    explicit ClassUnavailable(REFCLSID clsid) : m_clsid(clsid) { result = ::CoTreatAsClass(m_clsid, kNowhereClsid); }
    ~ClassUnavailable() { ::CoTreatAsClass(m_clsid, CLSID_NULL); }
    ClassUnavailable(const ClassUnavailable&) = delete;
    ClassUnavailable& operator=(const ClassUnavailable&) = delete;
    HRESULT result;

private:
    CLSID m_clsid;
};

// Removes every TreatAs entry of HKCR\CLSID that points at kNowhereClsid (what a dead
// ClassUnavailable left) and no other: a TreatAs to a real class is an administrator's.
// Answers the classes it freed, or the registry error.
inline LONG ClearStaleTreatAs(std::vector<std::wstring>& freed) {
    fw::UniqueHkey classes;
    LONG rc = ::RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, classes.put());
    if (rc != ERROR_SUCCESS) return rc;
    wchar_t nowhere[40] = {};
    ::StringFromGUID2(kNowhereClsid, nowhere, 40);
    std::vector<std::wstring> stale;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = 256;
        rc = ::RegEnumKeyExW(classes.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) return rc;
        wchar_t target[40] = {};
        DWORD size = sizeof target;
        const std::wstring treatAs = std::wstring(name) + L"\\TreatAs";
        if (::RegGetValueW(classes.get(), treatAs.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, target, &size) ==
                ERROR_SUCCESS &&
            ::lstrcmpiW(target, nowhere) == 0)
            stale.push_back(name);
    }
    // Deleted after the enumeration, which a deletion under the enumerated key would upset.
    for (const std::wstring& name : stale) {
        rc = ::RegDeleteKeyW(classes.get(), (name + L"\\TreatAs").c_str());
        if (rc != ERROR_SUCCESS) return rc;
        freed.push_back(name);
    }
    return ERROR_SUCCESS;
}

}  // namespace zqtest
