#pragma once

#include <string_view>

namespace palvo::windows {

inline constexpr std::string_view log_target = "palvo_lib::windows";
inline constexpr std::string_view tray_log_target = "palvo_lib::windows::tray";

} // namespace palvo::windows
