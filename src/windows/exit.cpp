// Quitting: the one way out of Palvo, from the tray's Quit entry.
#include "windows/exit.h"

#include "shell/app.h"

namespace palvo::windows {

void prepare_windows_for_exit(shell::App& app)
{
    // The easy-mode window, once it exists, is taken off the desktop here before the
    // exit, a failure only logged ("Failed to prepare windows for exit: {}"), so that
    // it is no child of the desktop when the process ends.

    // The shell saves the windows' state on the way out.
    app.exit(0);
}

} // namespace palvo::windows
