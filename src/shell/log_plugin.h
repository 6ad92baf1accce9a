#pragma once

#include "shell/plugin.h"

#include <string_view>

namespace palvo::shell {

// UI thread only. Opens the diagnostic log file during the shell's build and
// installs it as the process-wide log; answers the pages' "plugin:log|log".
class LogPlugin final : public Plugin {
public:
    std::string_view name() const override { return "log"; }

    // Opens "<local data folder>/logs/<product name>.log"; a folder that cannot be
    // made or a file that cannot be opened fails the build.
    Expected<void> initialize(App&) override;

    // "log": writes the page's record under "webview:<location>", or "webview"
    // without one, and answers null; unreadable arguments are rejected and log nothing.
    bool handle_command(std::string_view command, Invocation&) override;
};

} // namespace palvo::shell
