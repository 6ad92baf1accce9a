/*
 * Checks that turning a double, or a 64-bit integer, into an int32 clamps at the type's limits
 * instead of wrapping.
 */
#include "base/saturate.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t i32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t i32_min = std::numeric_limits<std::int32_t>::min();

struct RoundCase : palvo::testing::NamedCase<RoundCase> {
    double value;
    std::int32_t expected;
};

class RoundToI32 : public testing::TestWithParam<RoundCase> { };

TEST_P(RoundToI32, RoundsHalfAwayFromZeroAndSaturates)
{
    EXPECT_EQ(palvo::round_to_i32(GetParam().value), GetParam().expected);
}

// Halves move away from zero, so -2.5 gives -3, not -2. A double holds 2147483647.5 exactly, and
// it would round to 2147483648, one past the maximum. NaN has no nearest integer and gives 0.
INSTANTIATE_TEST_SUITE_P(Saturate, RoundToI32,
    testing::Values(RoundCase { "HalfUp", 2.5, 3 }, RoundCase { "HalfDown", -2.5, -3 },
        RoundCase { "NaN", std::nan(""), 0 }, RoundCase { "PlusInfinity", HUGE_VAL, i32_max },
        RoundCase { "MinusInfinity", -HUGE_VAL, i32_min },
        RoundCase { "JustPastTheMax", 2147483647.5, i32_max }, RoundCase { "Huge", 1e300, i32_max }),
    palvo::testing::case_name);

TEST(Saturate, StopsAtTheI32Bounds)
{
    // Widening comes before the addition, because i32_max + 1 in 32 bits would overflow, which is
    // undefined.
    EXPECT_EQ(palvo::saturate_i32(std::int64_t(i32_max) + 1), i32_max);
    EXPECT_EQ(palvo::saturate_i32(std::int64_t(i32_min) - 1), i32_min);
    EXPECT_EQ(palvo::saturate_i32(-7), -7);
}

} // namespace
