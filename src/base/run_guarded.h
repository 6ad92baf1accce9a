#pragma once

#include <string>
#include <string_view>

namespace palvo {

// Text of the exception being handled; call only inside a catch block.
std::string current_exception_text();

// Logs the exception being handled at error under the target; only inside a catch block.
void log_current_exception(std::string_view target);

// Runs an entry from C or another thread (a GLib callback, a posted task, a
// thread body) so that no exception escapes it: one is logged at error under
// the target and swallowed. Returns false when it caught one.
template<typename F> bool run_guarded(std::string_view target, F&& body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        log_current_exception(target);
        return false;
    }
}

} // namespace palvo
