// The process-wide log front: level filter and the one installed sink.
#include "base/log.h"

#include <atomic>

namespace palvo::log {

namespace {
// Never destroyed: a detached thread (a display-change recovery) may still log while
// the process ends and its static objects go.
std::shared_ptr<Sink>& installed()
{
    union Holder {
        std::shared_ptr<Sink> sink;
        Holder()
            : sink()
        { }
        ~Holder() { }
    };
    static Holder holder;
    return holder.sink;
}
} // namespace

std::string_view level_name(Level level)
{
    switch (level) {
    case Level::Error:
        return "ERROR";
    case Level::Warn:
        return "WARN";
    case Level::Info:
        return "INFO";
    case Level::Debug:
        return "DEBUG";
    case Level::Trace:
        return "TRACE";
    }
    return "INFO";
}

void set_sink(std::shared_ptr<Sink> sink)
{
    std::atomic_store(&installed(), std::move(sink));
}

std::shared_ptr<Sink> sink()
{
    return std::atomic_load(&installed());
}

void write(Level level, std::string_view target, std::string_view message)
{
    if (!admits(level))
        return;
    if (auto current = sink())
        current->write(level, target, message);
}

void flush() noexcept
{
    try {
        if (auto current = sink())
            current->flush();
    } catch (...) { }
}

} // namespace palvo::log
