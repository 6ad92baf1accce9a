/*
 * Holds the log target that guarded signal handlers pass to `run_guarded`.
 */
#pragma once

#include <string_view>

namespace palvo::shell::gtk {

inline constexpr std::string_view log_target = "palvo_shell::gtk";

} // namespace palvo::shell::gtk
