#pragma once

#include "settings/settings.h"

namespace palvo::shell {
class App;
}

// The change events. A failed emission is logged as a warning and never fails the caller.
namespace palvo::events {

void emit_tasks_changed(shell::App&);
void emit_projects_changed(shell::App&);
void emit_settings_changed(shell::App&, settings::Settings const&);

} // namespace palvo::events
