#pragma once

#include <gdk/gdk.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace palvo::shell::gtk {

// UI thread only. Tells when one property of the default screen's root window changes
// (a window manager's _NET_WORKAREA or _NET_CLIENT_LIST_STACKING), from start() on; the
// filter goes with this object.
class RootPropertyWatch {
public:
    using Changed = std::function<void()>;

    RootPropertyWatch(std::string property, Changed);
    ~RootPropertyWatch();

    RootPropertyWatch(RootPropertyWatch const&) = delete;
    RootPropertyWatch& operator=(RootPropertyWatch const&) = delete;

    // False without an X11 display; true at once when started already.
    bool start();

private:
    static GdkFilterReturn filter_root_event(GdkXEvent*, GdkEvent*, gpointer self);

    std::string m_property;
    Changed m_changed;
    GdkWindow* m_root { nullptr }; // GDK's own, for the life of the display
    Atom m_atom { None };
};

} // namespace palvo::shell::gtk
