#pragma once

#include <memory>
#include <string>

namespace palvo::shell {

// The shell's end of one command call: takes exactly one answer, as JSON text.
class ReplySink {
public:
    virtual ~ReplySink() = default;
    // Any thread: the shell hops to the UI thread itself.
    virtual void resolve(std::string json) = 0;
    virtual void reject(std::string json) = 0;
};

// Move-only: one answer per call. An unanswered reply that dies answers an internal
// error so that no page promise waits forever (and a debug build reports it).
class Reply {
public:
    Reply() = default;
    explicit Reply(std::unique_ptr<ReplySink> sink)
        : m_sink(std::move(sink))
    { }
    Reply(Reply&&) noexcept = default;
    Reply& operator=(Reply&&) noexcept;
    Reply(Reply const&) = delete;
    Reply& operator=(Reply const&) = delete;
    ~Reply();

    bool answered() const { return !m_sink; }
    void resolve(std::string json);
    void reject(std::string json);
    // A rejection whose value is the JSON string of this text.
    void reject_text(std::string const& text);

private:
    void abandon();

    std::unique_ptr<ReplySink> m_sink;
};

} // namespace palvo::shell
