// The tray icon: built once at set-up, it offers the only way to quit, since
// closing the main window only hides it.
#include "windows/tray.h"

#include "base/log.h"
#include "config/default_icon.h"
#include "shell/app.h"
#include "shell/tray.h"
#include "windows/exit.h"
#include "windows/log_target.h"
#include "windows/main_window.h"

namespace palvo::windows {

namespace {

constexpr std::string_view tray_log_target = "palvo_lib::windows::tray";

// The id given here is the one that comes back to handle_tray_menu_event when the entry is chosen.
shell::TrayMenuEntry item(std::string_view id, std::string text)
{
    return { .id = std::string(id), .text = std::move(text), .separator = false };
}

// One constant serves as both width and height, so the default icon's pixels have to form a
// square.
shell::TrayIcon default_icon()
{
    auto const& rgba = config::default_icon_rgba();
    return { .rgba = { rgba.begin(), rgba.end() },
        .width = config::default_icon_size,
        .height = config::default_icon_size };
}

// The menu handler returns nothing, so a failed action ends here as a warning.
void log_failure(std::string_view entry_id, Expected<void> const& result)
{
    if (!result)
        log::warn(tray_log_target, "Failed to handle tray action {}: {}", entry_id, result.error().message);
}

} // namespace

// The menu callback keeps a reference to the application, which therefore has to outlive the tray.
// A new entry needs its own branch in handle_tray_menu_event as well.
Expected<void> build_tray(shell::App& app)
{
    return app.create_tray(shell::TrayDefinition {
        .id = std::string(tray_id),
        .icon = default_icon(),
        .tooltip = "Palvo",
        .menu = {
            item(toggle_main_window_entry, "Show / Hide Palvo"),
            item(my_day_entry, "My Day"),
            { .id = {}, .text = {}, .separator = true },
            item(quit_entry, "Quit"),
        },
        .on_menu_event = [&app](std::string_view entry_id) { handle_tray_menu_event(app, entry_id); },
    });
}

// Ids are compared in turn, and an unknown one does nothing. Quit has no result to log, as
// prepare_windows_for_exit reports its own failure.
void handle_tray_menu_event(shell::App& app, std::string_view entry_id)
{
    if (entry_id == toggle_main_window_entry)
        log_failure(entry_id, toggle_main_window_visibility(app));
    else if (entry_id == my_day_entry)
        log_failure(entry_id, navigate_to_my_day(app));
    else if (entry_id == quit_entry)
        prepare_windows_for_exit(app);
}

} // namespace palvo::windows
