// The display and setting changes of the X11 screen, turned into the window messages
// the shell's hooks see. UI thread only: GDK runs every handler in the main loop.
#include "shell/gtk/display_change_watch.h"

#include "shell/gtk/guarded_signal.h"
#include "shell/window_subclass.h"

#include <gdk/gdkx.h>

namespace palvo::shell::gtk {

std::unique_ptr<DisplayChangeWatch> DisplayChangeWatch::create(Notify notify)
{
    // The constructor is private, so make_unique cannot reach it. When connect() fails halfway,
    // destroying the watch disconnects whatever was already connected.
    std::unique_ptr<DisplayChangeWatch> watch { new DisplayChangeWatch(std::move(notify)) };
    if (!watch->connect())
        return nullptr;
    return watch;
}

// The work-area callback captures this and uses m_notify, which is declared before m_workarea and
// so outlives it during destruction.
DisplayChangeWatch::DisplayChangeWatch(Notify notify)
    : m_notify(std::move(notify))
    , m_workarea("_NET_WORKAREA", [this] { m_notify(setting_change_message); })
{ }

DisplayChangeWatch::~DisplayChangeWatch()
{
    if (m_settings)
        g_signal_handlers_disconnect_by_data(m_settings, this);
    if (m_screen)
        g_signal_handlers_disconnect_by_data(m_screen, this);
}

bool DisplayChangeWatch::connect()
{
    auto* screen = gdk_screen_get_default();
    if (!screen || !GDK_IS_X11_SCREEN(screen))
        return false;
    auto* settings = gtk_settings_get_for_screen(screen);
    auto* root = gdk_screen_get_root_window(screen);
    if (!settings || !root)
        return false;

    // Each pointer is stored just before its signal is connected, so that the destructor covers
    // every handler made so far. Disconnecting by data when no handler matches does nothing.
    m_screen = screen;
    if (connect_guarded<&DisplayChangeWatch::on_monitors_changed>(screen, "monitors-changed", this) == 0)
        return false;
    m_settings = settings;
    if (connect_guarded<&DisplayChangeWatch::on_dpi_changed>(settings, "notify::gtk-xft-dpi", this) == 0)
        return false;

    // The work-area watch is required too: if it does not start, create() returns null even though
    // both signals are connected.
    return m_workarea.start();
}

void DisplayChangeWatch::on_monitors_changed()
{
    m_notify(display_change_message);
}

void DisplayChangeWatch::on_dpi_changed(GParamSpec*)
{
    m_notify(setting_change_message);
}

} // namespace palvo::shell::gtk
