#pragma once

#include "shell/app_config.h"

namespace palvo::shell::gtk {

// UI thread (the process's first thread), once per process. Builds the GTK shell
// from the configuration (X11 only), initializes the plugins in order, runs the
// event loop until exit is asked for and returns the exit status. A failed
// build or setup ends the process through fatal_exit with status 101.
int run_app(AppConfig config);

} // namespace palvo::shell::gtk
