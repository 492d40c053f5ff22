/*
 * Checks the conversion between the doubles sent over the wire and whole hundredths of a chip.
 * Incoming amounts are rounded to the nearest hundredth or refused with a message; outgoing ones
 * must survive the way back unchanged.
 */
#include "server/economy/WireChips.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using server::Chips;
using server::economy::ChipsFromWire;
using server::economy::ChipsToWire;

TEST(WireChips, AmountsFromTheWireAreExactHundredthsOrARefusal) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double wire;
        Chips hundredths;
        const char* refusal;
    };
    // A null refusal marks an accepted amount. -0.001 is refused although it would round to zero,
    // so the sign counts before rounding. 0.1 + 0.2 is slightly above 0.3 as a double and still
    // gives 30, while 0.005 goes up to 1. The limit itself, 1e10, is allowed.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0, "Amount is not a number"},
        {kInf, 0, "Amount is above the limit of 10000000000.00 chips"},
        {-kInf, 0, "Amount must not be negative"},
        {-1, 0, "Amount must not be negative"},
        {-0.001, 0, "Amount must not be negative"},
        {1e15, 0, "Amount is above the limit of 10000000000.00 chips"},
        {1e10 + 0.01, 0, "Amount is above the limit of 10000000000.00 chips"},
        {1e10, 1'000'000'000'000, nullptr},
        {0, 0, nullptr},
        {0.004, 0, nullptr},
        {0.005, 1, nullptr},
        {0.1 + 0.2, 30, nullptr},
        {12.34, 1234, nullptr},
        {12.345, 1235, nullptr},
        {12.344999, 1234, nullptr},
        {1999.99, 199999, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        const auto chips = ChipsFromWire(c.wire);
        if (c.refusal) {
            ASSERT_FALSE(chips);
            EXPECT_EQ(chips.error(), c.refusal);
        } else {
            ASSERT_TRUE(chips) << chips.error();
            EXPECT_EQ(*chips, c.hundredths);
        }
    }
}

TEST(WireChips, TheCeilingIsTheConfiguredOne) {
    // The ceiling is given in hundredths, so 500 allows 5.00 chips and refuses 5.01.
    EXPECT_EQ(*ChipsFromWire(5.00, 500), 500);
    EXPECT_EQ(ChipsFromWire(5.01, 500).error(), "Amount is above the limit of 5.00 chips");
}

TEST(WireChips, HundredthsGoOutAsTheDoubleOfTheirTwoDecimals) {
    for (const Chips hundredths :
         {Chips{0}, Chips{1}, Chips{1234}, Chips{199999}, Chips{1'000'000'000'000}}) {
        SCOPED_TRACE(hundredths);
        EXPECT_EQ(*ChipsFromWire(ChipsToWire(hundredths)), hundredths);
    }
    // Doubles are compared exactly here, so the result must be the very value the literal has.
    EXPECT_EQ(ChipsToWire(1234), 12.34);
    EXPECT_EQ(ChipsToWire(5), 0.05);
}

} // namespace
