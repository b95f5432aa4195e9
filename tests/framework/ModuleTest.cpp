/*
 * Checks which module resources are taken from: the test exe by default, the registered library
 * while a state guard or a wrapped COM call is active. The fixture registers the library before
 * each test and clears it afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "framework/Module.h"
#include "framework/ModuleState.h"
#include "framework/UniqueAny.h"

namespace {

// fwtest_res.dll plays the library's module; the test exe plays the host.
struct ModuleStateTest : ::testing::Test {
    fw::UniqueModule res{LoadLibraryW(L"fwtest_res.dll")};
    void SetUp() override {
        ASSERT_TRUE(res) << GetLastError();
        fw::SetModuleInstance(res.get());
    }
    void TearDown() override { fw::SetModuleInstance(nullptr); }
};

TEST_F(ModuleStateTest, GuardMakesTheLibraryTheResourceModuleUntilItEnds) {
    const std::string library = "\xBF\xE2\xD6\xD0\xCE\xC4\xD7\xD6";  // "库中文字" in code page 936
    EXPECT_EQ(fw::LoadString(7001), "from the exe");
    {
        fw::ModuleState state;
        EXPECT_EQ(fw::ResourceInstance(), res.get());
        EXPECT_EQ(fw::LoadString(7001), library);
        {
            // The end of an inner guard must leave the outer one in force, so the text is read
            // again after this block.
            fw::ModuleState nested;
            EXPECT_EQ(fw::LoadString(7001), library);
        }
        EXPECT_EQ(fw::LoadString(7001), library);
        EXPECT_EQ(fw::LoadString(7999), "");
    }
    EXPECT_EQ(fw::LoadString(7001), "from the exe");
}

TEST_F(ModuleStateTest, ComCallRestoresTheStateOnEveryPath) {
    std::string inside;
    EXPECT_EQ(fw::ComCall([&]() -> HRESULT {
                  inside = fw::LoadString(7001);
                  return S_FALSE;
              }),
              S_FALSE);
    EXPECT_NE(inside, "from the exe");
    // The exception comes back as an HRESULT, and the exe is the resource module again afterwards.
    EXPECT_EQ(fw::ComCall([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(fw::ResourceInstance(), GetModuleHandleW(nullptr));
}

}  // namespace
