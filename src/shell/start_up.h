#pragma once

#include "base/error.h"
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/plugin.h"

#include <functional>
#include <string>
#include <vector>

// The build every shell runs, in this order: the plugins initialize (configuration
// order) before the loop; the loop's first turn ("ready") creates each window whose
// definition says `create`, in order, then runs the setup hook once. An exception
// thrown by a plugin or the hook counts as that step's failure.
namespace palvo::shell {

struct StartFailure {
    enum class Step { Plugins, Windows, Setup };
    Step step;
    Error error;

    // What the process ends with: "error while running application: {}", or for the
    // setup hook "Failed to setup app: error encountered during setup hook: {}".
    std::string exit_text() const;
};

// UI thread only. Stops at the first failure, or once a plugin ended the app
// (`ended` holds: a second launch handed over), leaving the rest uninitialized.
Expected<void, StartFailure> initialize_plugins(
    App&, std::vector<Plugin*> const&, std::function<bool()> const& ended);

// UI thread only. The ready turn's windows, then the setup hook (none: nothing to run).
Expected<void, StartFailure> start_windows_and_setup(App&, AppConfig&);

} // namespace palvo::shell
