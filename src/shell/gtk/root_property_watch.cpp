// A root window property's changes, read through GDK's filter. UI thread only: GDK
// runs the filter in the main loop.
#include "shell/gtk/root_property_watch.h"

#include "base/run_guarded.h"
#include "shell/gtk/log_target.h"

#include <gdk/gdkx.h>

namespace palvo::shell::gtk {

RootPropertyWatch::RootPropertyWatch(std::string property, Changed changed)
    : m_property(std::move(property))
    , m_changed(std::move(changed))
{ }

RootPropertyWatch::~RootPropertyWatch()
{
    if (m_root)
        gdk_window_remove_filter(m_root, &RootPropertyWatch::filter_root_event, this);
}

bool RootPropertyWatch::start()
{
    if (m_root)
        return true;
    auto* screen = gdk_screen_get_default();
    if (!screen || !GDK_IS_X11_SCREEN(screen))
        return false;
    auto* root = gdk_screen_get_root_window(screen);
    if (!root)
        return false;
    m_atom = gdk_x11_get_xatom_by_name_for_display(gdk_screen_get_display(screen), m_property.c_str());
    // The root's property changes reach GDK's filters only once selected on the root.
    gdk_window_set_events(
        root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(root, &RootPropertyWatch::filter_root_event, this);
    m_root = root;
    return true;
}

GdkFilterReturn RootPropertyWatch::filter_root_event(GdkXEvent* native, GdkEvent*, gpointer self)
{
    run_guarded(log_target, [&] {
        auto* watch = static_cast<RootPropertyWatch*>(self);
        auto const* event = static_cast<XEvent const*>(native);
        if (event->type == PropertyNotify && event->xproperty.atom == watch->m_atom)
            watch->m_changed();
    });
    return GDK_FILTER_CONTINUE;
}

} // namespace palvo::shell::gtk
