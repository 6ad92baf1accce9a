/*
 * Holds the target name the dispatcher passes when logging exceptions.
 */
#pragma once

#include <string_view>

namespace palvo {

inline constexpr std::string_view log_target = "palvo_lib";

} // namespace palvo
