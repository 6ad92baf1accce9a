#pragma once

#include "shell/reply.h"

#include <memory>
#include <optional>
#include <string>

namespace palvo::testing {

struct RecordedAnswer {
    std::optional<std::string> resolved; // JSON text
    std::optional<std::string> rejected; // JSON text
};

// The answer of one command call, kept after the call's Reply is gone:
// reply() makes the Reply to hand over, resolved()/rejected() read what it got.
class RecordingReply {
public:
    shell::Reply reply();

    bool answered() const { return resolved() || rejected(); }
    std::optional<std::string> const& resolved() const { return m_answer->resolved; }
    std::optional<std::string> const& rejected() const { return m_answer->rejected; }

private:
    std::shared_ptr<RecordedAnswer> m_answer = std::make_shared<RecordedAnswer>();
};

} // namespace palvo::testing
