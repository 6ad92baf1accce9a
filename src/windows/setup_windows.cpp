// The windows' part of start-up, in its fixed order: the tray comes first so that
// Quit is reachable whatever follows. UI thread only.
#include "windows/setup_windows.h"

#include "base/try.h"
#include "shell/app.h"
#include "shell/window.h"
#include "windows/easy_mode_commands.h"
#include "windows/main_window.h"
#include "windows/monitor_layout_hook.h"
#include "windows/tray.h"

namespace palvo::windows {

namespace {

Expected<shell::Window*> main_window_for_setup(shell::App& app)
{
    if (auto* main = app.window(main_window_label))
        return main;
    return std::unexpected(Error { "main window not found during setup" });
}

} // namespace

Expected<void> setup_windows(shell::App& app)
{
    TRY(build_tray(app));
    auto* main = TRY(main_window_for_setup(app));
    main->add_event_handler(
        [&app, main](shell::WindowEvent const& event) { hide_main_window_on_close(app, *main, event); });
    // Builds, places, shows and announces the easy-mode window; a malformed
    // "settings.yaml" or a failed announcement ends the start here.
    TRY(show_easy_mode_window(app));
    main = TRY(main_window_for_setup(app));
    return install_monitor_layout_hook(app, *main);
}

} // namespace palvo::windows
