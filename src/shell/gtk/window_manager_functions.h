#pragma once

#include "shell/window_definition.h"

#include <gtk/gtk.h>

namespace palvo::shell::gtk {

// UI thread only. Takes from the window manager's offer (maximize, minimize, resize,
// close) what the definition rules out; a window not yet realized is left alone.
void apply_window_manager_functions(GtkWindow*, WindowDefinition const&);

} // namespace palvo::shell::gtk
