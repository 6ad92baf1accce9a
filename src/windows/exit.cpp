// Quitting: the one way out of Palvo, from the tray's Quit entry. UI thread only.
#include "windows/exit.h"

#include "base/log.h"
#include "base/try.h"
#include "shell/app.h"
#include "windows/desktop_attachment.h"
#include "windows/easy_mode_window.h"
#include "windows/log_target.h"

namespace palvo::windows {

namespace {

// The easy-mode window, when it exists, leaves the desktop, so that nothing of Palvo
// is a child of the desktop when the process ends.
Expected<void> take_easy_mode_off_desktop(shell::App& app)
{
    auto* window = app.window(easy_mode_window_label);
    if (!window)
        return {};
    auto handle = TRY(native_window_handle(*window));
    return detach_from_desktop(app.desktop(), handle);
}

} // namespace

void prepare_windows_for_exit(shell::App& app)
{
    if (auto detached = take_easy_mode_off_desktop(app); !detached)
        log::warn(log_target, "Failed to prepare windows for exit: {}", detached.error().message);
    // The shell saves the windows' state on the way out.
    app.exit(0);
}

} // namespace palvo::windows
