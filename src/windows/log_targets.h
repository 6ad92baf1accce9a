#pragma once

#include <string_view>

namespace palvo::windows {

inline constexpr std::string_view log_target = "palvo_lib::windows";
inline constexpr std::string_view tray_log_target = "palvo_lib::windows::tray";
// The snapshot event of the commands warns under the application's own target.
inline constexpr std::string_view snapshot_log_target = "palvo_lib";

} // namespace palvo::windows
