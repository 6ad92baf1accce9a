#pragma once

#include "settings/settings.h"

namespace palvo::shell {
class App;
}

namespace palvo::settings {

// "palvo/settings-changed" with the settings' JSON, the reply's form. A failed
// emission is logged as a warning and never fails the caller.
void emit_settings_changed(shell::App&, Settings const&);

} // namespace palvo::settings
