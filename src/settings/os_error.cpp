// How a failed system call reads in a settings error.
#include "settings/os_error.h"

#include <fmt/format.h>

#include <system_error>

namespace palvo::settings {

std::string os_error_text(int errnum)
{
    return fmt::format("{} (os error {})", std::system_category().message(errnum), errnum);
}

} // namespace palvo::settings
