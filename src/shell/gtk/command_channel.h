#pragma once

#include "shell/app_config.h"
#include "shell/gtk/command_message.h"
#include "shell/reply.h"

#include <memory>
#include <string_view>
#include <vector>

namespace palvo::shell {
class App;
class Window;
} // namespace palvo::shell

namespace palvo::shell::gtk {

// UI thread only. Routes one checked command call of a page: "plugin:" names
// through the permission table to their plugin (the event plugin is the shell's
// own), every other name to the application's handler. A call nobody takes is
// rejected with "Command {} not found".
class CommandChannel {
public:
    CommandChannel(App& app, AppConfig const& config);

    void dispatch(Window& window, std::string_view origin, CommandMessage message, Reply reply);

private:
    void dispatch_plugin_command(Invocation& invocation, std::string_view origin, std::string_view label);
    void handle_event_command(std::string_view command, Invocation& invocation);

    App& m_app;
    AppConfig const& m_config;
};

} // namespace palvo::shell::gtk
