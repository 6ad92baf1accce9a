#pragma once

#include <fmt/format.h>

#include <memory>
#include <string_view>
#include <utility>

// The process-wide diagnostic log. Any thread. Records written before a sink is
// installed are dropped, as are records below info.
namespace palvo::log {

enum class Level {
    Error = 1,
    Warn,
    Info,
    Debug,
    Trace,
};

std::string_view level_name(Level);

class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(Level, std::string_view target, std::string_view message) = 0;
    virtual void flush() { }
};

// Installs the process-wide sink (once, during start-up; tests may swap it).
void set_sink(std::shared_ptr<Sink>);
std::shared_ptr<Sink> sink();

// True when a record of this level reaches the outputs.
constexpr bool admits(Level level)
{
    return level <= Level::Info;
}

void write(Level, std::string_view target, std::string_view message);

// Flushes the installed sink; safe on the fatal path.
void flush() noexcept;

template<typename... Args>
void error(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    write(Level::Error, target, fmt::format(format, std::forward<Args>(args)...));
}

template<typename... Args>
void warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    write(Level::Warn, target, fmt::format(format, std::forward<Args>(args)...));
}

template<typename... Args>
void info(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    write(Level::Info, target, fmt::format(format, std::forward<Args>(args)...));
}

template<typename... Args>
void debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args)
{
    if constexpr (admits(Level::Debug))
        write(Level::Debug, target, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace palvo::log
