/*
 * One constant: the log target connection threads hand to `run_guarded`.
 */
#pragma once

#include <string_view>

namespace palvo::db {

inline constexpr std::string_view log_target = "palvo_lib::db";

} // namespace palvo::db
