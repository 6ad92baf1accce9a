#pragma once

#include "settings/settings.h"
#include "wire/value_readers.h"

// The texts of the preference and easy-mode enumerations, the same in JSON and in the
// settings file, compared exactly.
namespace palvo::settings {

inline constexpr wire::EnumTexts<Theme, 3> theme_texts { { "system", "light", "dark" } };
inline constexpr wire::EnumTexts<Locale, 4> locale_texts { { "en", "zh-Hans", "zh-Hant", "fr" } };
inline constexpr wire::EnumTexts<EasyModeVisibilityMode, 2> visibility_mode_texts { { "desktop-attached",
    "stuck-to-top" } };
inline constexpr wire::EnumTexts<EasyModeEdge, 4> edge_texts { { "left", "top", "right", "bottom" } };
inline constexpr wire::EnumTexts<EasyModeSizeState, 2> size_state_texts { { "expanded", "collapsed" } };

} // namespace palvo::settings
