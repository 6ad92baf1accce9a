// A reply sink that records what the code under test answered, and from where.
#include "support/test_reply.h"

#include <chrono>

namespace palvo::testing {

namespace {

// Shares ownership of the record, so the answers can still be read once the reply and this sink
// are gone.
class RecordingSink final : public shell::ReplySink {
public:
    explicit RecordingSink(std::shared_ptr<ReplyRecord> record)
        : m_record(std::move(record))
    { }
    void resolve(std::string json) override
    {
        // The thread id is taken here, on the thread that answers, so a test can check where the
        // answer came from.
        m_record->record({ true, std::move(json), std::this_thread::get_id() });
    }
    void reject(std::string json) override
    {
        m_record->record({ false, std::move(json), std::this_thread::get_id() });
    }

private:
    std::shared_ptr<ReplyRecord> m_record;
};

} // namespace

void ReplyRecord::record(ReplyOutcome outcome)
{
    {
        std::lock_guard lock { m_mutex };
        m_outcomes.push_back(std::move(outcome));
    }
    m_changed.notify_all();
}

std::optional<ReplyOutcome> ReplyRecord::wait()
{
    std::unique_lock lock { m_mutex };
    // The predicate covers an answer that arrived before the wait began, as well as spurious
    // wake-ups.
    m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return !m_outcomes.empty(); });
    if (m_outcomes.empty())
        return std::nullopt;
    // A copy, with the outcome left in place: waiting again gives the same first answer, and
    // answers() still counts it.
    return m_outcomes.front();
}

std::size_t ReplyRecord::answers() const
{
    std::lock_guard lock { m_mutex };
    return m_outcomes.size();
}

shell::Reply recording_reply(std::shared_ptr<ReplyRecord> record)
{
    return shell::Reply { std::make_unique<RecordingSink>(std::move(record)) };
}

} // namespace palvo::testing
