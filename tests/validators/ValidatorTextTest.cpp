// The validators' shared pieces: the safe message formatter, the error-text out parameter
// and the id of a comparable, against the simulated host.
#include <gtest/gtest.h>

#include <string>

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/TextConv.h"
#include "HostApi.h"
#include "HostSim.h"
#include "../host/HostTestScene.h"
#include "support/FakeComparable.h"
#include "validators/ComparableToApiId.h"
#include "validators/ValidatorText.h"

namespace {

// Calls the shared helpers directly, with no validator in between. The formatter rows go through
// both FormatWithName and FormatNoArg, so one text shows its result with and without a name. The
// slot tests keep a raw BSTR outside the ErrorTextOut and free the final text themselves. The id
// lookup runs first on a fake that counts its references, then on comparables made by the
// simulated host.
struct FormatCase {
    const char* text;
    const char* name;
    // Expected from FormatWithName: the first %s takes the name, and a later one is copied as it
    // stands.
    const char* withName;
    // Expected from FormatNoArg: %s stays in the text, but %% still shrinks to one %.
    const char* noArg;
};

TEST(FormatWithName, TakesTheNameOnceAndCopiesEveryOtherSequence) {
    // In "%%s %s" the first two characters form a pair and become "%", so the s after them is
    // plain text and the name goes to the second %s: "%s R1". Names holding %s, %n or %% come out
    // unchanged, which shows that inserted text is not scanned again.
    const FormatCase cases[] = {
        {"bad: %s", "R1", "bad: R1", "bad: %s"},
        {"%s%s", "R1", "R1%s", "%s%s"},
        {"%d items %s", "R1", "%d items R1", "%d items %s"},
        {"%n%s", "R1", "%nR1", "%n%s"},
        {"100%%", "R1", "100%", "100%"},
        {"100%% %s", "R1", "100% R1", "100% %s"},
        {"%%s %s", "R1", "%s R1", "%s %s"},
        {"trailing %", "R1", "trailing %", "trailing %"},
        {"%", "R1", "%", "%"},
        {"no argument", "R1", "no argument", "no argument"},
        {"name %s here", "%s", "name %s here", "name %s here"},
        {"name %s here", "%n%d%%", "name %n%d%% here", "name %s here"},
        {"%s", "", "", "%s"},
        {"", "R1", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zq::FormatWithName(c.text, c.name), c.withName) << c.text << " / " << c.name;
        EXPECT_EQ(zq::FormatNoArg(c.text), c.noArg) << c.text;
    }
}

TEST(FormatWithName, KeepsDoubleByteCharactersWhole) {
    // The raw bytes used below form double-byte characters only under this code page, so the test
    // stops here on another one.
    ASSERT_EQ(::GetACP(), 936u) << "the tests run with the Chinese ANSI code page";
    // "名称无效：%s" in code page 936.
    const std::string invalidName = fw::ToNarrow(L"\u540d\u79f0\u65e0\u6548\uff1a%s");
    EXPECT_EQ(zq::FormatWithName(invalidName, "WP_001"), fw::ToNarrow(L"\u540d\u79f0\u65e0\u6548\uff1aWP_001"));
    // A lead byte takes the byte after it, even a '%': that pair is one character.
    EXPECT_EQ(zq::FormatWithName("\x81%s %s", "R1"), "\x81%s R1");
    // The lead byte takes the first %, which leaves a single trailing % to be copied. Reading the
    // two as an escape would drop a byte.
    EXPECT_EQ(zq::FormatNoArg("\x81%%"), "\x81%%");
}

// The error text out parameter: the caller's value is never freed, this call's own text is.
TEST(ErrorTextOut, ReplacesOnlyItsOwnText) {
    fw::Bstr callers(L"caller's text");
    BSTR slot = callers.get();
    {
        zq::ErrorTextOut out(&slot);
        // The slot already holds the caller's pointer, so Written has to track this object's own
        // writes and not whether the slot is null.
        EXPECT_FALSE(out.Written());
        ASSERT_EQ(out.Set("first"), S_OK);
        EXPECT_TRUE(out.Written());
        EXPECT_STREQ(slot, L"first");
        // Kept for its address only: the next Set replaces this text, so it must not be read
        // afterwards.
        BSTR first = slot;
        ASSERT_EQ(out.Set("second"), S_OK);
        EXPECT_NE(slot, first);
        EXPECT_STREQ(slot, L"second");
        // An empty text is a zero-length BSTR, distinct from the null slot that means nothing was
        // written.
        ASSERT_EQ(out.SetEmpty(), S_OK);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(::SysStringLen(slot), 0u);
    }
    // The caller still owns its own string, untouched.
    EXPECT_STREQ(callers.get(), L"caller's text");
    ::SysFreeString(slot);
}

TEST(ErrorTextOut, ConvertsFromTheAnsiCodePage) {
    BSTR slot = nullptr;
    zq::ErrorTextOut out(&slot);
    ASSERT_EQ(out.Set(fw::ToNarrow(L"\u5b9e\u4f53\u540d\u79f0\u4e3a\u7a7a")), S_OK);
    EXPECT_STREQ(slot, L"\u5b9e\u4f53\u540d\u79f0\u4e3a\u7a7a");
    ::SysFreeString(slot);
}

TEST(CheckVerdictOut, RefusesEitherNullPointer) {
    // The 7 is a marker: the successful check at the end must leave it, and the null text, as they
    // were.
    long valid = 7;
    BSTR text = nullptr;
    EXPECT_EQ(zq::CheckVerdictOut(nullptr, &text), E_POINTER);
    EXPECT_EQ(zq::CheckVerdictOut(&valid, nullptr), E_POINTER);
    EXPECT_EQ(zq::CheckVerdictOut(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(zq::CheckVerdictOut(&valid, &text), S_OK);
    EXPECT_EQ(valid, 7);
    EXPECT_EQ(text, nullptr);
}

TEST(ComparableToApiId, FindsTheIdOnEitherRoadAndReleasesEverything) {
    using Kind = zqtest::FakeComparable::Kind;
    // For a kind that is not found, the expected id is the starting value, since a miss must not
    // alter the caller's id.
    struct Case {
        Kind kind;
        bool found;
        const char* id;
    } const cases[] = {
        {Kind::Plain, false, "untouched"},
        {Kind::ApiObj, true, "gun_1"},
        {Kind::Task, true, "wp_1"},
        {Kind::TaskWithoutObject, false, "untouched"},
        {Kind::TaskWithoutBase, false, "untouched"},
    };
    for (const auto& c : cases) {
        // The fake's id is the one expected, so a found id shows which road read it.
        zqtest::FakeComparable fake(c.kind, c.found ? fw::ToWide(c.id) : L"wrong");
        ApiId id("untouched");
        EXPECT_EQ(zq::ComparableToApiId(fake.comparable(), id), c.found) << static_cast<int>(c.kind);
        EXPECT_EQ(id.id(), c.id);
        EXPECT_EQ(fake.refs, 0) << "every interface obtained is released";
    }
    ApiId id("untouched");
    EXPECT_FALSE(zq::ComparableToApiId(nullptr, id));
    EXPECT_EQ(id.id(), "untouched");
}

class ComparableToApiIdOnHost : public WeldCell {};

TEST_F(ComparableToApiIdOnHost, ReadsHostReferencesAndTaskComparables) {
    ITApiObj* raw = nullptr;
    ASSERT_TRUE(ApiId2ITApiObj(ApiId("gun_2"), raw));
    // attach takes over the reference the host returned, so the pointer releases it without adding
    // one.
    auto reference = fw::ComPtr<ITApiObj>::attach(raw);
    ApiId id;
    EXPECT_TRUE(zq::ComparableToApiId(reference.get(), id));
    EXPECT_EQ(id.id(), "gun_2");

    fw::ComPtr<IMORBComparable> task;
    ASSERT_EQ(hostsimCreateTaskComparable(ApiId("wp_2"), task.put()), S_OK);
    // The id still holds gun_2 from the first lookup, so this also shows that a hit overwrites an
    // earlier value.
    EXPECT_TRUE(zq::ComparableToApiId(task.get(), id));
    EXPECT_EQ(id.id(), "wp_2");
    // A count of one means the task comparable went through the translator once and the host
    // reference before it did not use it.
    EXPECT_EQ(hostsimCallCount("CTskIdsTranslator::ITskBaseTask2ApiId"), 1);

    // A failing host conversion is a miss, and the id stays.
    hostsimSetFailure("ITApiObj2ApiId");
    ApiId kept("kept");
    EXPECT_FALSE(zq::ComparableToApiId(reference.get(), kept));
    EXPECT_EQ(kept.id(), "kept");
}

}  // namespace
