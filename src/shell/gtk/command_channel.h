#pragma once

#include "shell/app_config.h"
#include "shell/command_router.h"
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

// UI thread only. Hands one checked command call of a page to the command router.
class CommandChannel {
public:
    CommandChannel(App& app, AppConfig const& config);

    void dispatch(Window& window, std::string_view origin, CommandMessage message, Reply reply);

private:
    App& m_app;
    CommandRouter m_router;
};

} // namespace palvo::shell::gtk
