// The message was checked already (size, depth, shape, the page's origin); here the
// name decides who answers.
#include "shell/command_router.h"

#include "base/try.h"
#include "shell/app.h"
#include "shell/plugin_arguments.h"
#include "wire/messages.h"

#include <fmt/format.h>

namespace palvo::shell {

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

// The page API keeps its own listeners and receives every event; listen and
// unlisten only need checked arguments and an answer.
void handle_event_command(std::string_view command, Invocation& invocation)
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

} // namespace

CommandRouter::CommandRouter(AppConfig const& config, std::vector<Plugin*> plugins)
    : m_config(config)
    , m_plugins(std::move(plugins))
{ }

void CommandRouter::route(
    Invocation& invocation, std::string_view window_label, std::string_view origin) const
{
    if (invocation.command.starts_with(plugin_prefix)) {
        route_plugin_command(invocation, window_label, origin);
        return;
    }
    bool handled = m_config.invoke_handler && m_config.invoke_handler(invocation);
    if (!handled && !invocation.reply.answered())
        invocation.reply.reject_text(wire::command_not_found(invocation.command));
}

void CommandRouter::route_plugin_command(
    Invocation& invocation, std::string_view window_label, std::string_view origin) const
{
    std::string const full_name = invocation.command;
    if (!m_config.permission || !m_config.permission(window_label, origin, full_name)) {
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
        // Names are unique: the first plugin of the name answers or nobody does.
        for (auto* plugin : m_plugins) {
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

} // namespace palvo::shell
