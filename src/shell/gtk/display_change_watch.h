#pragma once

#include "shell/gtk/root_property_watch.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace palvo::shell::gtk {

// UI thread only. What the system announces to every top-level window, as window
// messages: a change of the monitor layout (GdkScreen "monitors-changed", once per
// change) is a display change; a change of the root window's _NET_WORKAREA (a panel
// appears, moves or grows) or of GtkSettings' gtk-xft-dpi is a setting change.
// The handlers go with this object.
class DisplayChangeWatch {
public:
    using Notify = std::function<void(std::uint32_t message)>;

    // None when the default screen or its settings cannot be watched.
    static std::unique_ptr<DisplayChangeWatch> create(Notify);
    ~DisplayChangeWatch();

    DisplayChangeWatch(DisplayChangeWatch const&) = delete;
    DisplayChangeWatch& operator=(DisplayChangeWatch const&) = delete;

private:
    explicit DisplayChangeWatch(Notify);
    bool connect();
    void on_monitors_changed();
    void on_dpi_changed(GParamSpec*);

    Notify m_notify;
    GdkScreen* m_screen { nullptr }; // GDK's own, for the life of the display
    GtkSettings* m_settings { nullptr };
    RootPropertyWatch m_workarea;
};

} // namespace palvo::shell::gtk
