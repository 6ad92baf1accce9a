// What the window manager may offer for a window: X11 carries it in the Motif hints,
// which GDK sets from the function mask once the window exists on the server.
#include "shell/gtk/window_manager_functions.h"

namespace palvo::shell::gtk {

void apply_window_manager_functions(GtkWindow* window, WindowDefinition const& d)
{
    auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdk_window || (d.maximizable && d.minimizable && d.resizable && d.closable))
        return;
    // With GDK_FUNC_ALL set, the other bits name the functions taken away.
    int functions = GDK_FUNC_ALL;
    if (!d.maximizable)
        functions |= GDK_FUNC_MAXIMIZE;
    if (!d.minimizable)
        functions |= GDK_FUNC_MINIMIZE;
    if (!d.resizable)
        functions |= GDK_FUNC_RESIZE;
    if (!d.closable)
        functions |= GDK_FUNC_CLOSE;
    gdk_window_set_functions(gdk_window, static_cast<GdkWMFunction>(functions));
}

} // namespace palvo::shell::gtk
