/*
 * Gives log lines from the event code their common target.
 */
#pragma once

#include <string_view>

namespace palvo::events {

inline constexpr std::string_view log_target = "palvo_lib::events";

} // namespace palvo::events
