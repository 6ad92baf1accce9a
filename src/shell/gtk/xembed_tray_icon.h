#pragma once

#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/tray_entry_choice.h"
#include "shell/tray.h"

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace palvo::shell::gtk {

// UI thread only. The tray icon for an XEmbed system tray (the owner of the screen's
// _NET_SYSTEM_TRAY_S selection): a plain X window of our own on GDK's connection that
// asks the tray to dock it, draws the image over the tray's background, shows the tooltip
// while the pointer is on it and pops up the menu on a click; docked again whenever a tray
// announces itself. Starts hidden; shown
// while no StatusNotifier watcher runs. Without an X11 display it does nothing.
class XembedTrayIcon {
public:
    XembedTrayIcon(GdkPixbuf* image, std::string const& tooltip, std::vector<TrayMenuEntry> const& entries,
        std::shared_ptr<TrayMenuHandler> const& handler);
    ~XembedTrayIcon();
    XembedTrayIcon(XembedTrayIcon const&) = delete;
    XembedTrayIcon& operator=(XembedTrayIcon const&) = delete;

    void set_visible(bool);

private:
    static GdkFilterReturn filter(GdkXEvent*, GdkEvent*, gpointer self);
    GdkFilterReturn on_event(XEvent const&);
    void create_window();
    void destroy_window();
    void dock();
    void draw();
    void pop_up_menu(XButtonEvent const&);
    void show_tooltip();
    void hide_tooltip();

    Display* m_display { nullptr };
    ::Window m_root { None };
    ::Window m_window { None };
    int m_width { 1 };
    int m_height { 1 };
    std::string m_tooltip;
    GObjectPtr<GdkPixbuf> m_image;
    GObjectPtr<GtkMenu> m_menu;
    GObjectPtr<GtkWindow> m_tooltip_window; // shown while the pointer rests on the icon
    guint m_tooltip_timer { 0 };
    std::pair<int, int> m_tooltip_at;
    // Each item with the choice its "activate" signal reaches.
    std::vector<std::pair<GObjectPtr<GtkWidget>, std::unique_ptr<TrayEntryChoice>>> m_items;
};

} // namespace palvo::shell::gtk
