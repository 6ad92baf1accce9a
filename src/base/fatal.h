#pragma once

#include <string_view>

namespace palvo {

// The process's fatal path: writes the message and a line feed to standard error,
// flushes standard output, standard error and the log, and ends with status 101.
[[noreturn]] void fatal_exit(std::string_view message) noexcept;

// Routes std::terminate (an uncaught exception) into fatal_exit.
void install_terminate_handler();

} // namespace palvo
