#pragma once

#include "base/error.h"
#include "settings/easy_mode_settlement.h"
#include "windows/easy_mode_snapshot.h"

namespace palvo::settings {
class SettingsService;
}
namespace palvo::shell {
class App;
class Window;
} // namespace palvo::shell

namespace palvo::windows {

using settings::EasyModePhysicalPoint;

// UI thread only. Where the easy-mode window rests, one settlement per monitor. A view
// built anew for each call over the window, the settings service and the application;
// every operation loads the easy-mode settings, lists the monitors, moves the window,
// and only then saves. A failure leaves the file as it was (the window stays where it
// was put). Between calls it keeps only, in the application's memory, the outcome of
// the last application of the visibility mode: every snapshot reports the effective
// mode, the fallback flag and the error from it (windows/attachment_memory.h).
class EasyModeController {
public:
    EasyModeController(shell::App&, shell::Window&, settings::SettingsService&);

    // Applies the configured mode, places the window at its resolved settlement, saves.
    Expected<EasyModeControllerSnapshot> show();
    // Reports the resolved settlement and the mode in force; moves and saves nothing.
    Expected<EasyModeControllerSnapshot> snapshot();
    Expected<EasyModeControllerSnapshot> set_visibility_mode(EasyModeVisibilityMode);
    // The pointer offset: the cursor minus the window's top-left corner.
    Expected<EasyModePhysicalPoint> begin_drag(EasyModePhysicalPoint cursor);
    // Moves the window to where it would settle; remembers nothing.
    Expected<EasyModeControllerSnapshot> move_for_drag(
        EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset);
    Expected<EasyModeControllerSnapshot> settle(EasyModePhysicalPoint window_position);
    Expected<EasyModeControllerSnapshot> settle_for_drag(
        EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset);
    Expected<EasyModeControllerSnapshot> collapse();
    Expected<EasyModeControllerSnapshot> restore();
    Expected<EasyModeControllerSnapshot> refresh_placement();
    // Applies the snapshot's configured mode again and stores the outcome in it.
    Expected<void> reapply_visibility_mode(EasyModeControllerSnapshot&);

private:
    shell::App& m_app;
    shell::Window& m_window;
    settings::SettingsService& m_settings;
};

} // namespace palvo::windows
