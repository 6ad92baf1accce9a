#pragma once

#include "shell/desktop.h"

#include <gdk/gdk.h>

#include <functional>
#include <set>

namespace palvo::shell::gtk {

// UI thread only. Tells when windows of other programs are destroyed: their structure
// events are selected on GDK's connection (beside whatever their owners select) and
// read from GDK's event stream. The filter goes with this object.
class WindowDestroyWatch {
public:
    using Destroyed = std::function<void(NativeHandle)>;

    explicit WindowDestroyWatch(Destroyed);
    ~WindowDestroyWatch();

    WindowDestroyWatch(WindowDestroyWatch const&) = delete;
    WindowDestroyWatch& operator=(WindowDestroyWatch const&) = delete;

    // False when the window is gone already (or there is no X11 display).
    bool watch(NativeHandle);

private:
    static GdkFilterReturn filter_event(GdkXEvent*, GdkEvent*, gpointer self);

    Destroyed m_destroyed;
    std::set<NativeHandle> m_windows;
    bool m_filtering { false };
};

} // namespace palvo::shell::gtk
