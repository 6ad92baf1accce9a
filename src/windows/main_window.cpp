// The main window lives for the whole run: it is created hidden, revealed on
// request (its page, a second launch, the tray) and hidden again, never closed.
#include "windows/main_window.h"

#include "base/log.h"
#include "base/try.h"
#include "events/event_names.h"
#include "shell/app.h"
#include "shell/window.h"
#include "shell/window_state_store.h"
#include "windows/exit.h"
#include "windows/log_target.h"

namespace palvo::windows {

namespace {

// Turns a missing window into an error, so a caller that gets past TRY holds a pointer that is not
// null.
Expected<shell::Window*> find_main_window(shell::App& app)
{
    if (auto* main = app.window(main_window_label))
        return main;
    return std::unexpected(Error { "main window not found" });
}

Expected<void> restore_saved_state(shell::App& app, shell::Window& main)
{
    // A missing store comes back as an error, which the caller logs before it goes on to show the
    // window.
    auto* store = app.state<shell::WindowStateStore>();
    if (!store)
        return std::unexpected(Error { "the window-state store is not registered" });
    return store->restore(main, shell::StateFlags::All);
}

} // namespace

Expected<shell::Window*> reveal_main_window(shell::App& app)
{
    auto* main = TRY(find_main_window(app));
    TRY(restore_main_window_state(app, *main));
    return main;
}

Expected<void> restore_main_window_state(shell::App& app, shell::Window& main)
{
    // The saved state goes in before show(), so the window does not appear in one place and then
    // jump to another.
    if (auto restored = restore_saved_state(app, main); !restored)
        log::warn(log_target, "Failed to restore main window state: {}", restored.error().message);
    TRY(main.show());
    TRY(main.unminimize());
    return main.set_focus();
}

Expected<void> navigate_to_my_day(shell::App& app)
{
    // A failed reveal returns here, so the event goes out only once the window has been shown and
    // focused.
    TRY(reveal_main_window(app));
    return app.emit(events::navigate_to_my_day_event, "null");
}

Expected<void> toggle_main_window_visibility(shell::App& app)
{
    auto* main = TRY(find_main_window(app));
    bool visible = TRY(main->is_visible());
    bool minimized = TRY(main->is_minimized());
    // Both flags count: a window that is visible but minimised takes the other branch and is
    // brought back, not hidden.
    if (visible && !minimized)
        return hide_window(*main);
    return restore_main_window_state(app, *main);
}

Expected<void> hide_window(shell::Window& window)
{
    return window.hide();
}

void hide_main_window_on_close(shell::App& app, shell::Window& main, shell::WindowEvent const& event)
{
    if (event.kind != shell::WindowEventKind::CloseRequested)
        return;
    // The answer to the shell goes through a pointer that may be null, and is written before
    // either branch below can return.
    if (event.prevent_close)
        *event.prevent_close = true; // on the way out too: the state saved at exit is the window's
    if (!app.has_tray_host()) {
        prepare_windows_for_exit(app);
        return;
    }
    if (auto hidden = hide_window(main); !hidden)
        log::warn(log_target, "Failed to hide main window on close: {}", hidden.error().message);
}

} // namespace palvo::windows
