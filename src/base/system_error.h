#pragma once

#include "base/error.h"
#include "base/file_step_failure.h"

#include <cerrno>
#include <string>
#include <string_view>

// How a failed system call reads in Palvo's errors and logs.
namespace palvo {

// The system's message for an errno value: "No such file or directory".
std::string errno_message(int errnum);

// The message, then " (os error N)": "Is a directory (os error 21)".
std::string os_error_text(int errnum);

// "failed to {step} {path}: {message}", as in "failed to bind /run/user/1000/x.sock:
// Address already in use".
Error file_step_error(std::string_view step, std::string_view path, int errnum = errno);
Error file_step_error(FileStepFailure const&);

} // namespace palvo
