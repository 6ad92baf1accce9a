// One answer per call, enforced by ownership of the sink.
#include "shell/reply.h"

#include "base/log.h"
#include "wire/messages.h"

#include <nlohmann/json.hpp>

namespace palvo::shell {

Reply& Reply::operator=(Reply&& other) noexcept
{
    if (this != &other) {
        abandon();
        m_sink = std::move(other.m_sink);
    }
    return *this;
}

Reply::~Reply()
{
    abandon();
}

void Reply::resolve(std::string json)
{
    if (auto sink = std::move(m_sink))
        sink->resolve(std::move(json));
}

void Reply::reject(std::string json)
{
    if (auto sink = std::move(m_sink))
        sink->reject(std::move(json));
}

void Reply::reject_text(std::string const& text)
{
    reject(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Reply::abandon()
{
    if (!m_sink)
        return;
    // Logged under the command layer's target, where the call went unanswered.
    log::error("palvo_lib", "a command call ended without an answer");
    reject_text(wire::internal_error("no answer"));
}

} // namespace palvo::shell
