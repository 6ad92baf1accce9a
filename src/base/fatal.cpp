// Fatal ends: status 101 with everything flushed, never an abort.
#include "base/fatal.h"

#include "base/log.h"
#include "base/run_guarded.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace palvo {

void fatal_exit(std::string_view message) noexcept
{
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    log::flush();
    // _Exit runs no atexit handlers or static destructors and need not flush stdio, hence the
    // explicit flushes before it.
    std::_Exit(101);
}

void install_terminate_handler()
{
    std::set_terminate([] {
        std::string text = "fatal error: uncaught exception";
        if (std::current_exception()) {
            // Building the text may itself throw; swallowing that keeps the fixed text, so the
            // process still ends through fatal_exit.
            try {
                text += ": " + current_exception_text();
            } catch (...) { }
        }
        fatal_exit(text);
    });
}

} // namespace palvo
