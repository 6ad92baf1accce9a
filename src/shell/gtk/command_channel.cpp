// The command router behind the page API. The message was checked already (size,
// depth, shape, the page's origin); here the name decides who answers, and every
// call ends with exactly one answer.
#include "shell/gtk/command_channel.h"

#include "base/try.h"
#include "shell/app.h"
#include "shell/invocation.h"
#include "shell/plugin.h"
#include "shell/plugin_arguments.h"
#include "shell/window.h"
#include "wire/messages.h"

#include <fmt/format.h>

namespace palvo::shell::gtk {

namespace {

constexpr std::string_view plugin_prefix = "plugin:";
constexpr std::string_view event_plugin_name = "event";

// The event name of a listen or unlisten call, checked like an emitted one.
Expected<std::string> read_event_name(wire::Request const& request)
{
    auto name = TRY(read_plugin_argument<wire::read_text>(request, "event"));
    if (!is_valid_event_name(name))
        return std::unexpected(
            Error { "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`." });
    return name;
}

} // namespace

CommandChannel::CommandChannel(App& app, AppConfig const& config)
    : m_app(app)
    , m_config(config)
{ }

void CommandChannel::dispatch(Window& window, std::string_view origin, CommandMessage message, Reply reply)
{
    Invocation invocation {
        .command = std::move(message.command),
        .body = std::move(message.body),
        .app = &m_app,
        .window = &window,
        .reply = std::move(reply),
    };

    if (invocation.command.starts_with(plugin_prefix)) {
        dispatch_plugin_command(invocation, origin, window.label());
        return;
    }

    bool handled = m_config.invoke_handler && m_config.invoke_handler(invocation);
    if (!handled && !invocation.reply.answered())
        invocation.reply.reject_text(wire::command_not_found(invocation.command));
}

void CommandChannel::dispatch_plugin_command(
    Invocation& invocation, std::string_view origin, std::string_view label)
{
    std::string const full_name = invocation.command;
    if (!m_config.permission || !m_config.permission(label, origin, full_name)) {
        invocation.reply.reject_text(fmt::format("Command {} not allowed by ACL", full_name));
        return;
    }

    std::string_view rest = std::string_view(full_name).substr(plugin_prefix.size());
    auto bar = rest.find('|');
    if (bar == std::string_view::npos) {
        invocation.reply.reject_text(wire::command_not_found(full_name));
        return;
    }
    auto plugin_name = rest.substr(0, bar);
    auto command = rest.substr(bar + 1);

    if (plugin_name == event_plugin_name) {
        handle_event_command(command, invocation);
    } else {
        for (auto const& plugin : m_config.plugins) {
            if (plugin->name() != plugin_name)
                continue;
            if (plugin->handle_command(command, invocation))
                return;
            break;
        }
    }
    if (!invocation.reply.answered())
        invocation.reply.reject_text(wire::command_not_found(full_name));
}

// The page API keeps its own listeners and receives every event; listen and
// unlisten only need checked arguments and an answer.
void CommandChannel::handle_event_command(std::string_view command, Invocation& invocation)
{
    if (command != "listen" && command != "unlisten")
        return;
    auto request = wire::Request::from_text(std::string(command), invocation.body);
    auto event = read_event_name(request);
    if (!event) {
        invocation.reply.reject_text(event.error().message);
        return;
    }
    auto id = read_plugin_argument<wire::read_u32>(request, command == "listen" ? "handler" : "eventId");
    if (!id) {
        invocation.reply.reject_text(id.error().message);
        return;
    }
    invocation.reply.resolve(command == "listen" ? std::to_string(*id) : "null");
}

} // namespace palvo::shell::gtk
