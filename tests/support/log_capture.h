#pragma once

#include "base/locked.h"
#include "base/log.h"

#include <memory>
#include <string>
#include <vector>

namespace palvo::testing {

struct LogRecord {
    log::Level level;
    std::string target;
    std::string message;
    bool operator==(LogRecord const&) const = default;
};

// Installs a sink that keeps every record while it lives; the previous sink returns after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(LogCapture const&) = delete;
    LogCapture& operator=(LogCapture const&) = delete;

    std::vector<LogRecord> records() const;

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<log::Sink> m_previous;
};

} // namespace palvo::testing
