// The fake shell's build and command channel: the real shell's start-up and router,
// with answers hopping back through the UI queue.
#include "shell/fake/fake_shell.h"

#include "shell/invocation.h"
#include "shell/start_up.h"

namespace palvo::shell::fake {

namespace {

using AnswerSlot = Locked<std::optional<Answer>>;

// Stores the answer on the UI thread, as the real shell answers the page there.
class FakeReplySink final : public ReplySink {
public:
    FakeReplySink(App& app, std::shared_ptr<AnswerSlot> slot)
        : m_app(app)
        , m_slot(std::move(slot))
    { }

    void resolve(std::string json) override { answer({ true, std::move(json) }); }
    void reject(std::string json) override { answer({ false, std::move(json) }); }

private:
    void answer(Answer value)
    {
        m_app.post_to_ui_thread([slot = m_slot, value = std::move(value)]() mutable {
            slot->with_lock([&](auto& answer) { answer = std::move(value); });
        });
    }

    App& m_app;
    std::shared_ptr<AnswerSlot> m_slot;
};

} // namespace

std::ostream& operator<<(std::ostream& out, Answer const& answer)
{
    return out << (answer.resolved ? "resolved " : "rejected ") << answer.json;
}

FakeShell::FakeShell(AppConfig config)
    : m_config(std::move(config))
    , m_app(m_config.identity, std::move(m_config.plugins))
    , m_router(m_config, m_app.plugins())
{ }

Expected<void> FakeShell::start()
{
    if (m_started)
        return std::unexpected(Error { "the shell has started already" });
    m_started = true;
    auto ended = [this] { return m_app.exit_status().has_value(); };
    auto started = initialize_plugins(m_app, m_app.plugins(), ended);
    // A plugin that ended the app stops the build, as the real loop then never turns.
    if (started && !ended())
        started = start_windows_and_setup(m_app, m_config);
    if (!started)
        return std::unexpected(std::move(started).error().error);
    return {};
}

Answer FakeShell::invoke(std::string command, std::string body_json, std::string window_label)
{
    auto slot = std::make_shared<AnswerSlot>();
    {
        Invocation invocation {
            .command = std::move(command),
            .body = std::move(body_json),
            .app = &m_app,
            .window = m_app.window(window_label),
            .reply = Reply(std::make_unique<FakeReplySink>(m_app, slot)),
        };
        m_router.route(invocation, window_label, app_origin);
    }
    auto answered = [&] { return slot->with_lock([](auto const& answer) { return answer.has_value(); }); };
    if (!m_app.run_until(answered))
        return rejected(R"("the fake shell got no answer")");
    return slot->with_lock([](auto& answer) { return std::move(*answer); });
}

} // namespace palvo::shell::fake
