/*
 * Gives the hand-over and single-instance code one shared target for log records.
 */
#pragma once

#include <string_view>

namespace palvo::shell {

inline constexpr std::string_view log_target = "palvo_shell";

} // namespace palvo::shell
