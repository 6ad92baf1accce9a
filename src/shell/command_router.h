#pragma once

#include "shell/app_config.h"
#include "shell/invocation.h"
#include "shell/plugin.h"

#include <string_view>
#include <vector>

namespace palvo::shell {

// UI thread only. Routes one checked command call of a page, in every shell alike:
// "plugin:" names through the permission table to their plugin (the event plugin is
// the shell's own), every other name to the application's handler. A call nobody
// takes is rejected with "Command {} not found"; every call ends with one answer.
class CommandRouter {
public:
    // The permission and the handler are read from the configuration at each call.
    CommandRouter(AppConfig const& config, std::vector<Plugin*> plugins);

    void route(Invocation&, std::string_view window_label, std::string_view origin) const;

private:
    void route_plugin_command(Invocation&, std::string_view window_label, std::string_view origin) const;

    AppConfig const& m_config;
    std::vector<Plugin*> m_plugins;
};

} // namespace palvo::shell
