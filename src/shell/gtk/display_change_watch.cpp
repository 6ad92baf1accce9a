// The display and setting changes of the X11 screen, turned into the window messages
// the shell's hooks see. UI thread only: GDK runs every handler in the main loop.
#include "shell/gtk/display_change_watch.h"

#include "base/run_guarded.h"
#include "shell/gtk/log_target.h"
#include "shell/window_subclass.h"

#include <gdk/gdkx.h>

namespace palvo::shell::gtk {

std::unique_ptr<DisplayChangeWatch> DisplayChangeWatch::create(Notify notify)
{
    std::unique_ptr<DisplayChangeWatch> watch { new DisplayChangeWatch(std::move(notify)) };
    if (!watch->connect())
        return nullptr;
    return watch;
}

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

    m_screen = screen;
    if (g_signal_connect(screen, "monitors-changed", G_CALLBACK(+[](GdkScreen*, gpointer self) {
            run_guarded(log_target,
                [&] { static_cast<DisplayChangeWatch*>(self)->m_notify(display_change_message); });
        }),
            this)
        == 0)
        return false;
    m_settings = settings;
    if (g_signal_connect(settings, "notify::gtk-xft-dpi",
            G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                run_guarded(log_target,
                    [&] { static_cast<DisplayChangeWatch*>(self)->m_notify(setting_change_message); });
            }),
            this)
        == 0)
        return false;

    return m_workarea.start();
}

} // namespace palvo::shell::gtk
