#pragma once

#include "base/error.h"

namespace palvo::shell {
class App;
}

namespace palvo::settings {

// Registers the SettingsService for "settings.yaml" in the roaming application-data
// folder as shared state. Reads and creates nothing; fails only with the shell's
// "unknown path" when the folder cannot be resolved.
Expected<void> init_settings_service(shell::App&);

} // namespace palvo::settings
