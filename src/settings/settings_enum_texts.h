#pragma once

#include "settings/easy_mode_settlement.h"
#include "settings/settings.h"

#include <array>
#include <optional>
#include <string_view>

// The texts of the five settings enumerations, the same in JSON and in the
// settings file, compared exactly ("Dark" is not a theme). Each list is in the
// enumeration's order, which is also the order the refusal messages name them in.
namespace palvo::settings {

inline constexpr std::array<std::string_view, 4> locale_names { "en", "zh-Hans", "zh-Hant", "fr" };
inline constexpr std::array<std::string_view, 3> theme_names { "system", "light", "dark" };
inline constexpr std::array<std::string_view, 2> visibility_mode_names { "desktop-attached", "stuck-to-top" };
inline constexpr std::array<std::string_view, 4> edge_names { "left", "top", "right", "bottom" };
inline constexpr std::array<std::string_view, 2> size_state_names { "expanded", "collapsed" };

std::string_view locale_text(Locale);
std::string_view theme_text(Theme);
std::string_view visibility_mode_text(EasyModeVisibilityMode);
std::string_view edge_text(EasyModeEdge);
std::string_view size_state_text(EasyModeSizeState);

std::optional<Locale> locale_from_text(std::string_view);
std::optional<Theme> theme_from_text(std::string_view);
std::optional<EasyModeVisibilityMode> visibility_mode_from_text(std::string_view);
std::optional<EasyModeEdge> edge_from_text(std::string_view);
std::optional<EasyModeSizeState> size_state_from_text(std::string_view);

} // namespace palvo::settings
