// The command router behind the page API. The message was checked already (size,
// depth, shape, the page's origin); here the name decides who answers, and every
// call ends with exactly one answer.
#include "shell/gtk/command_channel.h"

#include "shell/app.h"
#include "shell/invocation.h"
#include "shell/plugin.h"
#include "shell/window.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace palvo::shell::gtk {

namespace {

constexpr std::string_view plugin_prefix = "plugin:";
constexpr std::string_view event_plugin_name = "event";

std::string not_found(std::string_view command)
{
    return fmt::format("Command {} not found", command);
}

std::string invalid_arg(std::string_view key, std::string_view command, std::string_view reason)
{
    return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

// The event name of a listen or unlisten call, checked like an emitted one.
Expected<std::string> read_event_name(nlohmann::json const& body, std::string_view command)
{
    auto found = body.find("event");
    if (found == body.end())
        return std::unexpected(Error {
            invalid_arg("event", command, fmt::format("command {} missing required key event", command)) });
    if (!found->is_string())
        return std::unexpected(Error { invalid_arg("event", command, "expected a string") });
    auto name = found->get<std::string>();
    if (!is_valid_event_name(name))
        return std::unexpected(
            Error { "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`." });
    return name;
}

Expected<std::uint64_t> read_listener_id(
    nlohmann::json const& body, std::string_view key, std::string_view command)
{
    auto found = body.find(key);
    if (found == body.end())
        return std::unexpected(Error {
            invalid_arg(key, command, fmt::format("command {} missing required key {}", command, key)) });
    if (!found->is_number_unsigned())
        return std::unexpected(Error { invalid_arg(key, command, "expected u32") });
    return found->get<std::uint64_t>();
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
        invocation.reply.reject_text(not_found(invocation.command));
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
        invocation.reply.reject_text(not_found(full_name));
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
        invocation.reply.reject_text(not_found(full_name));
}

// The page API keeps its own listeners and receives every event; listen and
// unlisten only need checked arguments and an answer.
void CommandChannel::handle_event_command(std::string_view command, Invocation& invocation)
{
    if (command != "listen" && command != "unlisten")
        return;
    auto body = nlohmann::json::parse(invocation.body, nullptr, false);
    if (!body.is_object()) {
        invocation.reply.reject_text(invalid_arg("event", command, "expected a map"));
        return;
    }
    auto event = read_event_name(body, command);
    if (!event) {
        invocation.reply.reject_text(event.error().message);
        return;
    }
    auto id = read_listener_id(body, command == "listen" ? "handler" : "eventId", command);
    if (!id) {
        invocation.reply.reject_text(id.error().message);
        return;
    }
    invocation.reply.resolve(command == "listen" ? std::to_string(*id) : "null");
}

} // namespace palvo::shell::gtk
