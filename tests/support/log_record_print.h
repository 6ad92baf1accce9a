#pragma once

#include "support/log_capture.h"

#include <ostream>

namespace palvo::testing {

// How GoogleTest shows a log record in a failure: "WARN target: message".
inline void PrintTo(LogRecord const& record, std::ostream* out)
{
    *out << log::level_name(record.level) << " " << record.target << ": " << record.message;
}

} // namespace palvo::testing
