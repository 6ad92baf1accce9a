#pragma once

#include "base/error.h"

#include <memory>
#include <string_view>
#include <vector>

namespace palvo::shell {

class App;
class Window;
struct Invocation;

// A service configured into the shell. UI thread only. Plugins are initialized
// during the build in configuration order, before any window exists.
class Plugin {
public:
    virtual ~Plugin() = default;

    // The name in "plugin:<name>|<command>".
    virtual std::string_view name() const = 0;

    // A failure stops the build (status 101). A second launch may end the process here.
    virtual Expected<void> initialize(App&) = 0;

    virtual void on_window_created(Window&) { }

    // The application's exit event, before the process ends.
    virtual void on_exit(App&) { }

    // A "plugin:<name>|<command>" call that the permission table allowed; the
    // plugin answers it and returns true, or returns false for a command it lacks.
    virtual bool handle_command(std::string_view /*command*/, Invocation&) { return false; }
};

// The plugins in their order, as the router and the start-up take them.
std::vector<Plugin*> plugin_list(std::vector<std::unique_ptr<Plugin>> const&);

} // namespace palvo::shell
