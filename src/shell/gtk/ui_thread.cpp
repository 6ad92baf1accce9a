// The one way back to the UI thread: an idle source on the default main context.
#include "shell/gtk/ui_thread.h"

#include "base/run_guarded.h"
#include "shell/gtk/log_target.h"

#include <glib.h>

#include <memory>

namespace palvo::shell::gtk {

void post_to_ui_thread(UiTask task)
{
    auto owned = std::make_unique<UiTask>(std::move(task));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            run_guarded(log_target, *static_cast<UiTask*>(data));
            return G_SOURCE_REMOVE;
        },
        owned.release(), // GLib owns it now; the notify frees it, run or not
        [](gpointer data) { std::unique_ptr<UiTask> { static_cast<UiTask*>(data) }; });
}

} // namespace palvo::shell::gtk
