// Finding an argument by its key: every key is required, null counts as a value.
#include "wire/request.h"

#include "wire/messages.h"

namespace palvo::wire {

// Holds one command call and looks up its arguments, with m_bytes deciding whether the body is
// consulted at all. Text that does not parse becomes a request with a null body and the flag set,
// and every lookup on it then fails with the bytes reason.
Request::Request(std::string command, Json body)
    : m_command(std::move(command))
    , m_body(std::move(body))
{ }

Request Request::with_bytes(std::string command)
{
    Request request { std::move(command), Json() };
    request.m_bytes = true;
    return request;
}

Request Request::from_text(std::string command, std::string_view body_text)
{
    if (auto body = parse_body(body_text))
        return Request { std::move(command), std::move(*body) };
    return with_bytes(std::move(command));
}

Expected<Json const*> Request::find(std::string_view key) const
{
    if (m_bytes)
        return std::unexpected(Error { bytes_payload_reason(m_command, key) });
    // An array, number or null body has no members, so any key is reported missing.
    if (m_body.is_object()) {
        auto found = m_body.find(key);
        // The pointer leads into m_body and is good only while this request lives.
        if (found != m_body.end())
            return &*found;
    }
    return std::unexpected(Error { missing_key_reason(m_command, key) });
}

} // namespace palvo::wire
