/*
 * Narrows 64-bit integers and doubles to 32 bits, stopping at the nearest bound.
 */
#include "base/saturate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo {

namespace {

constexpr std::int64_t i32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t i32_max = std::numeric_limits<std::int32_t>::max();

} // namespace

std::int32_t saturate_i32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp(value, i32_min, i32_max));
}

std::int32_t round_to_i32(double value)
{
    if (std::isnan(value))
        return 0;
    double rounded = std::round(value);
    // Both bounds are exact in a double and infinities stop here too; casting a double beyond the
    // range would be undefined behaviour.
    if (rounded <= static_cast<double>(i32_min))
        return static_cast<std::int32_t>(i32_min);
    if (rounded >= static_cast<double>(i32_max))
        return static_cast<std::int32_t>(i32_max);
    return static_cast<std::int32_t>(rounded);
}

} // namespace palvo
