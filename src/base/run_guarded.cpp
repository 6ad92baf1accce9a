// The boundary every foreign entry passes: exceptions stop here, as a log record.
#include "base/run_guarded.h"

#include "base/log.h"

#include <exception>

namespace palvo {

std::string current_exception_text()
{
    try {
        throw;
    } catch (std::exception const& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

void log_current_exception(std::string_view target)
{
    try {
        log::error(target, "internal error: {}", current_exception_text());
    } catch (...) {
        // Formatting itself failed (out of memory): nothing more can be said.
    }
}

} // namespace palvo
