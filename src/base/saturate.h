#pragma once

#include <cstdint>

// Narrowing to the i32 range that positions and sizes travel in: out-of-range values
// stop at the nearest bound instead of wrapping.
namespace palvo {

std::int32_t saturate_i32(std::int64_t);

// Rounds half away from zero, NaN to 0, saturating, all in double before the conversion.
std::int32_t round_to_i32(double);

} // namespace palvo
