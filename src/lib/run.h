#pragma once

#include "config/frontend_asset_table.h"
#include "shell/app_config.h"

#include <functional>

namespace palvo {

// Builds and runs the platform shell from a configuration; returns the exit status.
using ShellRunner = std::function<int(shell::AppConfig)>;

// Configures the application in its fixed order and hands it to the shell.
// Returns the exit status; fatal start-up failures end the process with 101.
int run(config::FrontendAssetTable assets, ShellRunner const& run_shell);

// The configuration run hands to the shell, without running it.
shell::AppConfig build_shell_config(config::FrontendAssetTable assets);

} // namespace palvo
