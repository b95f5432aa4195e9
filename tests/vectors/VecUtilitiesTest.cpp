// The vector cell utilities: rounding, digits, units from the host's options, bounds,
// validity and messages.
#include "NumberGridFixture.h"

#include <cmath>
#include <limits>

namespace vectors {
namespace {

using Utilities = NumberGridTest;

// Checks how the utilities turn a value in internal units into the text of a cell, how that text
// reads back, and when it counts as invalid. Expected messages come from the library's own string
// table, so the tests follow its wording. Apart from the rounding test, they work on a grid from
// MakeGrid. Store writes a raw text without the editor, Valid runs the check, and Message returns
// what the check left behind, so the order matters.
std::string InvalidNumber() { return LibraryString(128); }

TEST_F(Utilities, RoundToDigitsRoundsHalfAwayFromZeroAndLeavesWhatItCannotRound) {
    struct Case {
        double value;
        int digits;
        double rounded;
    };
    // 0.125 is exact in binary and therefore a true half, which makes 0.13 a proof of the
    // direction. 1e300 times 1e10, or ten to the power 400, overflows to infinity, and dividing
    // that back would give NaN or infinity. At 1e17 neighbouring doubles are 16 apart, so there
    // are no decimals left to round.
    const double big = 1e300, inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {0.004, 2, 0.0},
        {2.5, 0, 3.0},
        {3000.1234564, 6, 3000.123456},
        {30000000.123, 2, 30000000.12},
        {1.5, -1, 1.5},
        // Beyond what rounding can change: the value as it was, never NaN.
        {big, 10, big},
        {-big, 10, -big},
        {1.25, 400, 1.25},
        {1e17, 2, 1e17},
        {inf, 2, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.digits));
        double v = c.value;
        CZQGridVecUtilities::RoundToDigits(v, c.digits);
        EXPECT_DOUBLE_EQ(v, c.rounded);
    }
    // -0.004 rounds to zero, and a leftover sign would print as -0.00. The sign bit is tested
    // because EXPECT_DOUBLE_EQ takes 0.0 and -0.0 as equal.
    double negative = -0.004;
    CZQGridVecUtilities::RoundToDigits(negative, 2);
    EXPECT_FALSE(std::signbit(negative));
}

TEST_F(Utilities, AHugeValueShowsAsItsNumberNotNan) {
    MakeGrid();
    ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(10));
    utilities->SetValue(1e300, 1, 1);
    const std::string shown = grid->GetValueRowCol(1, 1);
    EXPECT_EQ(shown.find("nan"), std::string::npos);
    // The leading digits also show that the number is written out in full and not as 1e+300.
    EXPECT_EQ(shown.substr(0, 4), "1000");
}

TEST_F(Utilities, DigitCountsOutsideZeroToFifteenAreRefused) {
    MakeGrid();
    ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(3));
    // 16 is the first count above the limit. After each refusal the three decimals set before must
    // still apply, hence 1.500.
    for (int refused : {-1, 16, 1000000000}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(utilities->SetDigitsAfterDecPoint(refused));
        utilities->SetValue(1.5, 1, 1);
        EXPECT_EQ(grid->GetValueRowCol(1, 1), "1.500");
    }
    EXPECT_TRUE(utilities->SetDigitsAfterDecPoint(15));
}

TEST_F(Utilities, ZeroDigitsMakeTheGridIntegerOnlyUntilDigitsAreGivenAgain) {
    MakeGrid();
    ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(0));
    EXPECT_TRUE(grid->IsIntegerOnly());
    // The text stays in the cell for the whole test. Validity is worked out at each call from the
    // present mode, so the same 1.5 is refused at first and accepted once decimals are allowed.
    Store("1.5");
    EXPECT_EQ(Valid(), 0);
    EXPECT_EQ(Message(), InvalidNumber());
    ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(2));
    EXPECT_FALSE(grid->IsIntegerOnly());
    EXPECT_EQ(Valid(), 1);
}

TEST_F(Utilities, WithoutAnOptionsObjectFactorsAreOneAndThereAreNoDecimals) {
    // The failure is in force only while MakeGrid creates the utilities. Clearing it afterwards
    // does not bring the options object back.
    hostsimSetFailure("create HostOptions");
    MakeGrid();
    hostsimClearFailures();
    utilities->SetUnitType(0, 1, 1);
    EXPECT_EQ(utilities->GetUnitFactor(1, 1), 1.0);
    // The simulated host has two decimals, so the 0 proves that its options are not read. A factor
    // of 1 alone would not, since the weld cell's own is 1.
    EXPECT_EQ(utilities->GetDigitsForCell(1, 1), 0);
    EXPECT_EQ(utilities->GetLengthUnitFactor(), 1.0);
    EXPECT_EQ(utilities->GetEpsilon(1, 1), 0.0);
    utilities->SetValue(12.6, 1, 1);
    EXPECT_EQ(grid->GetValueRowCol(1, 1), "13");
}

TEST_F(Utilities, UnitsComeFromTheOptionsAtEachUse) {
    MakeGrid();
    utilities->SetUnitType(0, 1, 1);
    ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(2));
    ASSERT_TRUE(hostsimSetOption("lengthFactor", 0.001));
    utilities->SetValue(1.0, 1, 1);
    EXPECT_EQ(grid->GetValueRowCol(1, 1), "1000.00");
    double v = 0;
    utilities->GetValue(&v, 1, 1);
    EXPECT_DOUBLE_EQ(v, 1.0);
    EXPECT_DOUBLE_EQ(utilities->ToDisplayUnits(0.0123456), 12.3456);
    // The cell holds display text and not the value. After the factor changes, the untouched text
    // 1000.00 reads back as 1000 instead of 1.
    ASSERT_TRUE(hostsimSetOption("lengthFactor", 1));
    utilities->GetValue(&v, 1, 1);
    EXPECT_DOUBLE_EQ(v, 1000.0);
    EXPECT_FALSE(hostsimSetOption("noSuchOption", 1));
    // The cell's own decimals apply while no count is given.
    utilities = std::make_unique<CZQGridVecUtilities>();
    // The new utilities have no digit count of their own, but the unit kind is stored in the
    // grid's cell, so they still find the length decimals.
    utilities->SetGrid(grid.get());
    ASSERT_TRUE(hostsimSetOption("lengthDecimals", 3));
    EXPECT_EQ(utilities->GetDigitsForCell(1, 1), 3);
    // The epsilon is one unit of the last shown decimal: 0.001 for three decimals.
    EXPECT_DOUBLE_EQ(utilities->GetEpsilon(1, 1), 0.001);
}

TEST_F(Utilities, TheWrittenValueReadsBackUnderEachSeparator) {
    for (const char* separator : {".", ",", ",,"}) {
        SCOPED_TRACE(separator);
        // For the comma separators the C library is switched to a comma as well, so neither
        // writing nor reading may lean on its number format.
        SeparatorScope scope(separator, std::string(separator) == "." ? nullptr : "German_Germany.1252");
        MakeGrid();
        utilities->SetUnitType(0, 1, 1);
        ASSERT_TRUE(utilities->SetDigitsAfterDecPoint(2));
        utilities->SetValue(1.5, 1, 1);
        EXPECT_EQ(grid->GetValueRowCol(1, 1), std::string("1") + separator + "50");
        double v = 0;
        utilities->GetValue(&v, 1, 1);
        EXPECT_DOUBLE_EQ(v, 1.5);
        EXPECT_EQ(Valid(), 1);
        EXPECT_TRUE(utilities->IsCellValidNumber(1, 1));
        grid.reset();
    }
}

TEST_F(Utilities, ValidityOfCellTexts) {
    struct Case {
        const char* text;
        long valid;
        bool invalidNumberMessage;
    };
    // Validity and message are separate answers: an empty text and x are invalid without the
    // invalid-number message, while -0 and -. bring it. A lone minus passes, as it may be the
    // start of a number.
    const Case cases[] = {
        {"", 0, false},  {"-", 1, false}, {"-0", 0, true},    {"0", 1, false},
        {"-.", 0, true}, {"x", 0, false}, {"1.2.3", 0, true}, {"-3.5", 1, false},
    };
    MakeGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The message outlives a check, so one left by the previous case would be taken for this
        // one's.
        utilities->ClearMessage();
        Store(c.text);
        EXPECT_EQ(Valid(), c.valid);
        EXPECT_EQ(Message() == InvalidNumber(), c.invalidNumberMessage);
    }
    double v = 0;
    Store("abc");
    utilities->GetValue(&v, 1, 1);
    // A text that is no number reads as -1, so a caller needs the validity check to tell it from a
    // real -1.
    EXPECT_EQ(v, -1.0);
}

TEST_F(Utilities, BoundsHaveATenThousandthOfTolerance) {
    MakeGrid();
    utilities->SetUnitType(0, 1, 1);
    utilities->SetLowerBound(1, 1, 1);
    utilities->SetUpperBound(10, 1, 1);
    // The tolerance is relative to the bound: 10 allows up to 10.001 and 1 allows down to 0.9999.
    EXPECT_TRUE(utilities->IsWithinBounds(10.0009, 1, 1));
    EXPECT_FALSE(utilities->IsWithinBounds(10.002, 1, 1));
    EXPECT_TRUE(utilities->IsWithinBounds(0.99991, 1, 1));
    // A ten-thousandth of 0 is 0, so a bound of zero is exact.
    utilities->SetLowerBound(0, 1, 1);
    EXPECT_FALSE(utilities->IsWithinBounds(-1e-9, 1, 1));
}

TEST_F(Utilities, RangeMessagesByUnitKind) {
    struct Case {
        long kind;
        bool upper;
        int digits;
        std::string message;
    };
    const std::string range2 = LibraryString(127), range = LibraryString(144), above = LibraryString(149);
    auto with = [](std::string pattern, std::initializer_list<std::string> values) {
        for (const std::string& v : values) {
            const size_t at = pattern.find('%');
            // A placeholder runs from the percent sign to its closing f or s, so %.2f and %s are
            // both replaced whole.
            const size_t end = pattern.find_first_of("fs", at);
            pattern.replace(at, end - at + 1, v);
        }
        return pattern;
    };
    // Kinds 0 and 1 print two decimals whatever count is set. Without a kind, the bounds follow
    // the digit count, and the refused -1 leaves none, hence 20. Kind 5 finds the text invalid but
    // gives no message.
    const Case cases[] = {
        {0, true, 3, with(range2, {"20.00", "30.00"})}, {1, true, -1, with(range2, {"20.00", "30.00"})},
        {-1, true, 1, with(range, {"20.0", "30.0"})},   {-1, false, 1, with(above, {"20.0"})},
        {-1, false, -1, with(above, {"20"})},           {5, true, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MakeGrid();
        if (c.kind != -1) utilities->SetUnitType(c.kind, 1, 1);
        utilities->SetDigitsAfterDecPoint(c.digits);
        const double factor = utilities->GetUnitFactor(1, 1);  // bounds are given in internal units
        utilities->SetLowerBound(20 * factor, 1, 1);
        if (c.upper) utilities->SetUpperBound(30 * factor, 1, 1);
        // 12 lies below the lower bound in every case, so only the wording of the message differs.
        Store("12");
        EXPECT_EQ(Valid(), 0);
        EXPECT_EQ(Message(), c.message);
        grid.reset();
    }
    EXPECT_NE(range2.find("%.2f"), std::string::npos);  // the table's own patterns
}

TEST_F(Utilities, DefaultBoundsAndClampingFollowTheKindRecordedBefore) {
    MakeGrid();
    auto Attribute = [&](WORD id) {
        return CZQGridBase::ToNumber(grid->LookupStyleRowCol(1, 1).GetUserAttribute(id).GetValue());
    };
    // With this factor, a limit of 1e7 becomes 1e7 / 0.001 = 1e10 display units. The first call
    // stores that as it is, because no kind is recorded yet; the second finds the kind and cuts it
    // to 1e7.
    ASSERT_TRUE(hostsimSetOption("lengthFactor", 0.001));
    utilities->SetUnitType(0, 1, 1);  // first call: the limits in display units, unclamped
    EXPECT_DOUBLE_EQ(Attribute(GX_IDS_UA_VALID_MAX), 1e10);
    utilities->SetUnitType(0, 1, 1);  // now clamped
    EXPECT_EQ(Attribute(GX_IDS_UA_SPINBOUND_MAX), 1e7);
    // -2e7 display units are cut to -1e7, and the result 1 tells the caller that the bound was
    // changed.
    EXPECT_EQ(utilities->SetLowerBound(-2e7 * 0.001, 1, 1), 1);
    EXPECT_EQ(Attribute(GX_IDS_UA_SPINBOUND_MIN), -1e7);
    ASSERT_TRUE(hostsimSetOption("lengthFactor", 1));
    utilities->SetUnitType(1, 1, 1);
    // The factor of kind 1 is pi / 180, so this is 2e7 in display units and is cut like the length
    // bound.
    EXPECT_EQ(utilities->SetUpperBound(2e7 * std::acos(-1.0) / 180, 1, 1), 1);
    EXPECT_EQ(Attribute(GX_IDS_UA_VALID_MAX), 1e7);
    utilities->SetUnitType(5, 1, 1);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(kZQAttrUnitType).GetValue(), "Scalar");
}

TEST_F(Utilities, TheUtilitiesWritesKeepTheLockAndAReadOnlyCellShowsTheValue) {
    MakeGrid();
    // The cell is read-only and the grid's lock is on, so a plain write would be refused; the
    // utilities have to lift the lock for each write of their own.
    grid->WriteUnlocked([&] { grid->SetStyleRange(CGXRange(1, 1), CGXStyle().SetReadOnly(TRUE)); });
    utilities->SetUnitType(0, 1, 1);
    utilities->SetValue(7.25, 1, 1);
    utilities->SetStepSize(0.5, 1, 1);
    EXPECT_EQ(grid->GetValueRowCol(1, 1), "7.25");
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(kZQAttrStep).GetValue(), "0.5");
    // The lock must be back after those writes, or the user could edit read-only cells from then
    // on.
    EXPECT_TRUE(grid->GetParam()->IsLockReadOnly());
}

}  // namespace
}  // namespace vectors
