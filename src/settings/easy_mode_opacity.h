#pragma once

#include <algorithm>
#include <cstdint>

namespace palvo::settings {

inline constexpr std::uint8_t min_easy_mode_opacity = 20;
inline constexpr std::uint8_t max_easy_mode_opacity = 100;

// The easy-mode opacity as the settings keep it, wherever it enters or leaves the file.
constexpr std::uint8_t clamp_easy_mode_opacity(std::uint8_t percent)
{
    return std::clamp(percent, min_easy_mode_opacity, max_easy_mode_opacity);
}

} // namespace palvo::settings
