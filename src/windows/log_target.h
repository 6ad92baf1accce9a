/*
 * Names the log target that the windows code warns under.
 */
#pragma once

#include <string_view>

namespace palvo::windows {

inline constexpr std::string_view log_target = "palvo_lib::windows";

} // namespace palvo::windows
