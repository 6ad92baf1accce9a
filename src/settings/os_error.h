#pragma once

#include <string>

namespace palvo::settings {

// The system's message for an errno value, then " (os error N)".
std::string os_error_text(int errnum);

} // namespace palvo::settings
