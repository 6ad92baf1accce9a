#pragma once

#include "base/error.h"
#include "wire/json.h"

#include <string>
#include <string_view>

namespace palvo::wire {

// One call as the readers see it: the command name and the argument body, either a
// parsed JSON value of any shape or a raw byte payload (which no command reads).
class Request {
public:
    Request(std::string command, Json body);
    static Request with_bytes(std::string command);
    // A body that is not JSON (the shell never sends one) is taken as raw bytes.
    static Request from_text(std::string command, std::string_view body_text);

    std::string_view command() const { return m_command; }
    Json const& body() const { return m_body; }

    // The member under exactly this key; else the reason of the failure.
    Expected<Json const*> find(std::string_view key) const;

private:
    std::string m_command;
    Json m_body;
    bool m_bytes { false };
};

} // namespace palvo::wire
