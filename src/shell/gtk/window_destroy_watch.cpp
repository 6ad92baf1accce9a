// The destruction of other programs' windows, seen through GDK's filter of every X
// event. UI thread only: GDK runs the filter in the main loop.
#include "shell/gtk/window_destroy_watch.h"

#include "base/run_guarded.h"
#include "shell/gtk/log_target.h"
#include "shell/gtk/x11_tree.h"

#include <X11/Xlib.h>

namespace palvo::shell::gtk {

WindowDestroyWatch::WindowDestroyWatch(Destroyed destroyed)
    : m_destroyed(std::move(destroyed))
{ }

WindowDestroyWatch::~WindowDestroyWatch()
{
    // GDK matches a filter by function and data together, so the same pair is given here as in
    // watch(); left installed, it would be called with a dangling pointer.
    if (m_filtering)
        gdk_window_remove_filter(nullptr, &WindowDestroyWatch::filter_event, this);
}

bool WindowDestroyWatch::watch(NativeHandle window)
{
    if (m_windows.contains(window))
        return true;
    // Selected before anything is recorded, so a window already gone leaves neither an entry nor a
    // filter behind.
    if (!x11_select_structure_events(window))
        return false;
    if (!m_filtering) {
        gdk_window_add_filter(nullptr, &WindowDestroyWatch::filter_event, this);
        m_filtering = true;
    }
    m_windows.insert(window);
    return true;
}

GdkFilterReturn WindowDestroyWatch::filter_event(GdkXEvent* native, GdkEvent*, gpointer self)
{
    run_guarded(log_target, [&] {
        auto* watch = static_cast<WindowDestroyWatch*>(self);
        auto const* event = static_cast<XEvent const*>(native);
        // A parent's substructure selection reports the same destruction with event naming the
        // parent; only the window's own structure event has both ids equal.
        if (event->type != DestroyNotify || event->xdestroywindow.event != event->xdestroywindow.window)
            return;
        // Erasing first makes the report come once per watched window, and lets a reused id be
        // watched afresh.
        if (watch->m_windows.erase(event->xdestroywindow.window) > 0)
            watch->m_destroyed(event->xdestroywindow.window);
    });
    // GDK still has to process the event itself, watched window or not.
    return GDK_FILTER_CONTINUE;
}

} // namespace palvo::shell::gtk
