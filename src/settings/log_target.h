/*
 * Gives the settings code one shared target name for logging.
 */
#pragma once

#include <string_view>

namespace palvo::settings {

inline constexpr std::string_view log_target = "palvo_lib::settings";

} // namespace palvo::settings
