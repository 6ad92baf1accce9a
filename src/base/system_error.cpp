// The texts of failed system calls, built in one place so that every error and log
// line words them alike. Any thread.
#include "base/system_error.h"

#include <fmt/format.h>

#include <system_error>

namespace palvo {

std::string errno_message(int errnum)
{
    return std::system_category().message(errnum);
}

std::string os_error_text(int errnum)
{
    return fmt::format("{} (os error {})", errno_message(errnum), errnum);
}

Error file_step_error(std::string_view step, std::string_view path, int errnum)
{
    return Error { fmt::format("failed to {} {}: {}", step, path, errno_message(errnum)) };
}

Error file_step_error(FileStepFailure const& failure)
{
    return file_step_error(failure.step, failure.path.string(), failure.errnum);
}

} // namespace palvo
