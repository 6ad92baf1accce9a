#pragma once

#include "shell/reply.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace palvo::testing {

struct ReplyOutcome {
    bool resolved { false };
    std::string json;
    std::thread::id thread;
};

// What reached one reply: every answer (a correct call gets exactly one) and the
// thread it came from. Waiting is bounded so a lost answer fails instead of hanging.
class ReplyRecord {
public:
    void record(ReplyOutcome);
    // The first answer, waiting for it; nullopt when none came.
    std::optional<ReplyOutcome> wait();
    std::size_t answers() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ReplyOutcome> m_outcomes;
};

// A reply whose answers land in the record.
shell::Reply recording_reply(std::shared_ptr<ReplyRecord>);

} // namespace palvo::testing
