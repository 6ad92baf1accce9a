// Capturing the diagnostic log in tests.
#include "support/log_capture.h"

namespace palvo::testing {

class LogCapture::Sink final : public log::Sink {
public:
    void write(log::Level level, std::string_view target, std::string_view message) override
    {
        // The views are copied into strings under the lock, so a record outlives the caller's
        // buffers.
        m_records.with_lock([&](auto& records) {
            records.push_back({ level, std::string(target), std::string(message) });
        });
    }
    std::vector<LogRecord> records() const
    {
        // Returns a copy made under the lock, which stays as it is while others go on logging.
        return m_records.with_lock([](auto const& records) { return records; });
    }

private:
    Locked<std::vector<LogRecord>> m_records;
};

LogCapture::LogCapture()
    : m_sink(std::make_shared<Sink>())
    , m_previous(log::sink())
{
    log::set_sink(m_sink);
}

LogCapture::~LogCapture()
{
    // Puts back what the constructor found, so nested captures must end in reverse order.
    log::set_sink(m_previous);
}

std::vector<LogRecord> LogCapture::records() const
{
    return m_sink->records();
}

} // namespace palvo::testing
