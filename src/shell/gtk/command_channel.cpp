// The page API's door into the shared router: a checked message becomes one
// invocation, which the router answers exactly once.
#include "shell/gtk/command_channel.h"

#include "shell/window.h"

namespace palvo::shell::gtk {

CommandChannel::CommandChannel(App& app, AppConfig const& config)
    : m_app(app)
    , m_router(config, plugin_list(config.plugins))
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
    m_router.route(invocation, window.label(), origin);
}

} // namespace palvo::shell::gtk
