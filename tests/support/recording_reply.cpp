// A reply channel for tests: keeps the JSON text of the one answer it gets.
#include "support/recording_reply.h"

namespace palvo::testing {

namespace {

class RecordingSink final : public shell::ReplySink {
public:
    explicit RecordingSink(std::shared_ptr<RecordedAnswer> answer)
        : m_answer(std::move(answer))
    { }

    void resolve(std::string json) override { m_answer->resolved = std::move(json); }
    void reject(std::string json) override { m_answer->rejected = std::move(json); }

private:
    std::shared_ptr<RecordedAnswer> m_answer;
};

} // namespace

shell::Reply RecordingReply::reply()
{
    return shell::Reply { std::make_unique<RecordingSink>(m_answer) };
}

} // namespace palvo::testing
