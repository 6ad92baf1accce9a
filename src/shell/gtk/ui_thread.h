#pragma once

#include "shell/app.h"

namespace palvo::shell::gtk {

// Any thread. Queues the task on the GLib main context that the UI thread runs,
// always (even from the UI thread), so posts keep their order. A task that never
// runs is still freed.
void post_to_ui_thread(UiTask task);

} // namespace palvo::shell::gtk
