#pragma once

#include "base/error.h"
#include "settings/easy_mode_settlement.h"
#include "windows/easy_mode_snapshot.h"

namespace palvo::settings {
class SettingsService;
}
namespace palvo::shell {
class App;
}

// UI thread only. The bodies of the easy-mode commands. Each ensures the easy-mode
// window, builds a controller over it and runs one operation; the placement-changing
// ones then send the snapshot event and the settings event.
namespace palvo::windows {

using settings::EasyModePhysicalPoint;
using settings::SettingsService;

// Shows the window where it rests and announces its snapshot; with no monitor only
// announces it. A failed announcement is the result.
Expected<void> show_easy_mode_window(shell::App&);
Expected<EasyModeControllerSnapshot> get_easy_mode_snapshot(shell::App&);
Expected<EasyModeControllerSnapshot> set_easy_mode_visibility_mode(
    shell::App&, EasyModeVisibilityMode, SettingsService&);
Expected<EasyModePhysicalPoint> begin_easy_mode_drag(shell::App&, EasyModePhysicalPoint cursor);
Expected<EasyModeControllerSnapshot> move_easy_mode_window_for_drag(
    shell::App&, EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset);
Expected<EasyModeControllerSnapshot> settle_easy_mode_window(
    shell::App&, EasyModePhysicalPoint window_position, SettingsService&);
Expected<EasyModeControllerSnapshot> settle_easy_mode_window_for_drag(
    shell::App&, EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset, SettingsService&);
Expected<EasyModeControllerSnapshot> collapse_easy_mode_window(shell::App&, SettingsService&);
Expected<EasyModeControllerSnapshot> set_easy_mode_size_state(
    shell::App&, EasyModeSizeState, SettingsService&);
Expected<EasyModeControllerSnapshot> restore_easy_mode_window(shell::App&, SettingsService&);
// The recovery's step: places the window at its resolved settlement again.
Expected<EasyModeControllerSnapshot> handle_refresh_easy_mode_placement(shell::App&);
// Applies the snapshot's configured mode again (its outcome replaces the snapshot's),
// then refreshes the placement (the monitor key, edge and size state replace its own).
Expected<void> reapply_easy_mode_placement(shell::App&, EasyModeControllerSnapshot&);

// Broadcasts the snapshot; a failure is only logged.
void emit_easy_mode_snapshot(shell::App&, EasyModeControllerSnapshot const&);
// Broadcasts the snapshot; a failure is the result, not logged.
Expected<void> emit_easy_mode_snapshot_or_error(shell::App&, EasyModeControllerSnapshot const&);
// Reads the settings anew and broadcasts them; a settings error is the result.
Expected<void> emit_current_settings(shell::App&, SettingsService&);

} // namespace palvo::windows
