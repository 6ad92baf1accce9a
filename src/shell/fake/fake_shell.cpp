// The fake shell's build and command channel: the same start-up order and the same
// routing of "plugin:" names and application commands as the real shell, with
// answers hopping back through the UI queue.
#include "shell/fake/fake_shell.h"

#include "base/try.h"
#include "shell/invocation.h"
#include "wire/messages.h"

#include <fmt/format.h>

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

constexpr std::string_view plugin_prefix = "plugin:";

} // namespace

std::ostream& operator<<(std::ostream& out, Answer const& answer)
{
    return out << (answer.resolved ? "resolved " : "rejected ") << answer.json;
}

FakeShell::FakeShell(AppConfig config)
    : m_config(std::move(config))
    , m_app(m_config.identity, std::move(m_config.plugins))
{ }

Expected<void> FakeShell::start()
{
    if (m_started)
        return std::unexpected(Error { "the shell has started already" });
    m_started = true;
    for (auto* plugin : m_app.plugins())
        TRY(plugin->initialize(m_app));
    for (auto const& definition : m_config.windows)
        if (definition.create)
            TRY(m_app.create_window(definition));
    if (m_config.setup)
        return m_config.setup(m_app);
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
        route(invocation, window_label);
    }
    auto answered = [&] { return slot->with_lock([](auto const& answer) { return answer.has_value(); }); };
    if (!m_app.run_until(answered))
        return rejected(R"("the fake shell got no answer")");
    return slot->with_lock([](auto& answer) { return std::move(*answer); });
}

void FakeShell::route(Invocation& invocation, std::string const& window_label)
{
    auto const& name = invocation.command;
    if (!name.starts_with(plugin_prefix)) {
        if (m_config.invoke_handler && m_config.invoke_handler(invocation))
            return;
        invocation.reply.reject_text(wire::command_not_found(name));
        return;
    }
    if (!m_config.permission || !m_config.permission(window_label, app_origin, name)) {
        invocation.reply.reject_text(fmt::format("Command {} not allowed by ACL", name));
        return;
    }
    auto rest = std::string_view(name).substr(plugin_prefix.size());
    if (auto bar = rest.find('|'); bar != std::string_view::npos) {
        auto plugin_name = rest.substr(0, bar);
        for (auto* plugin : m_app.plugins())
            if (plugin->name() == plugin_name && plugin->handle_command(rest.substr(bar + 1), invocation))
                return;
    }
    invocation.reply.reject_text(wire::command_not_found(name));
}

} // namespace palvo::shell::fake
