#pragma once

#include <array>
#include <cstdint>

namespace palvo::config {

inline constexpr std::uint32_t default_icon_size = 32;

// The default window icon, also the tray's image: 32 x 32 pixels, 8-bit RGBA.
std::array<std::uint8_t, default_icon_size * default_icon_size * 4> const& default_icon_rgba();

} // namespace palvo::config
