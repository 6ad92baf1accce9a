/*
 * Gives the log messages of this namespace one shared target name.
 */
#pragma once

#include <string_view>

namespace palvo::config {

inline constexpr std::string_view log_target = "palvo_config";

} // namespace palvo::config
