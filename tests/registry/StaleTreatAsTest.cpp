// The TreatAs entries a test process leaves when it dies inside a ClassUnavailable scope, and
// the registration fixture's step that takes them away, in the real registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ClassUnavailable.h"

namespace {

// Two classes of this test alone: one left unavailable by a "dead" test, one an
// administrator treats as another, real class.
constexpr CLSID kLeft = {0x2b7c4e10, 0x51d3, 0x4a6e, {0x8f, 0x02, 0x6d, 0x9a, 0x13, 0x44, 0xc7, 0x01}};
constexpr CLSID kAdministered = {0x2b7c4e10, 0x51d3, 0x4a6e, {0x8f, 0x02, 0x6d, 0x9a, 0x13, 0x44, 0xc7, 0x02}};
constexpr CLSID kReplacement = {0x2b7c4e10, 0x51d3, 0x4a6e, {0x8f, 0x02, 0x6d, 0x9a, 0x13, 0x44, 0xc7, 0x03}};

std::wstring KeyOf(REFCLSID clsid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(clsid, text, 40);
    return std::wstring(L"CLSID\\") + text;
}

CLSID TreatedAs(REFCLSID clsid) {
    CLSID as{};
    ::CoGetTreatAsClass(clsid, &as);
    return as;
}

class StaleTreatAs : public ::testing::Test {
protected:
    void SetUp() override {
        for (REFCLSID clsid : {kLeft, kAdministered, kReplacement}) {
            fw::UniqueHkey key;
            ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, KeyOf(clsid).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                        key.put(), nullptr),
                      ERROR_SUCCESS);
        }
    }
    void TearDown() override {
        for (REFCLSID clsid : {kLeft, kAdministered, kReplacement})
            ::RegDeleteTreeW(HKEY_CLASSES_ROOT, KeyOf(clsid).c_str());
    }
};

TEST_F(StaleTreatAs, OnlyEntriesToTheHelpersMissingClassGo) {
    // What ClassUnavailable writes, never taken back: its process died.
    ASSERT_EQ(::CoTreatAsClass(kLeft, zqtest::kNowhereClsid), S_OK);
    ASSERT_EQ(::CoTreatAsClass(kAdministered, kReplacement), S_OK);
    ASSERT_EQ(TreatedAs(kLeft), zqtest::kNowhereClsid);

    std::vector<std::wstring> freed;
    ASSERT_EQ(zqtest::ClearStaleTreatAs(freed), ERROR_SUCCESS);
    EXPECT_EQ(TreatedAs(kLeft), kLeft);
    EXPECT_EQ(TreatedAs(kAdministered), kReplacement);
    EXPECT_EQ(std::count(freed.begin(), freed.end(), KeyOf(kLeft).substr(6)), 1);

    // Nothing left to free: a second run changes nothing.
    freed.clear();
    ASSERT_EQ(zqtest::ClearStaleTreatAs(freed), ERROR_SUCCESS);
    EXPECT_EQ(std::count(freed.begin(), freed.end(), KeyOf(kLeft).substr(6)), 0);
    EXPECT_EQ(TreatedAs(kAdministered), kReplacement);
}

}  // namespace
