#pragma once

#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/tray_entry_choice.h"
#include "shell/tray.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace palvo::shell::gtk {

// UI thread only. The tray icon for an XEmbed system tray (the owner of the screen's
// _NET_SYSTEM_TRAY_S selection): GTK's own status icon with the image and tooltip, whose
// clicks pop up the menu. Starts hidden; shown while no StatusNotifier watcher runs.
class XembedTrayIcon {
public:
    XembedTrayIcon(GdkPixbuf* image, std::string const& tooltip, std::vector<TrayMenuEntry> const& entries,
        std::shared_ptr<TrayMenuHandler> const& handler);
    ~XembedTrayIcon();
    XembedTrayIcon(XembedTrayIcon const&) = delete;
    XembedTrayIcon& operator=(XembedTrayIcon const&) = delete;

    void set_visible(bool);

private:
    void pop_up_menu();
    void pop_up_menu_for(guint button, guint time);

    GObjectPtr<GtkStatusIcon> m_icon;
    GObjectPtr<GtkMenu> m_menu;
    // Each item with the choice its "activate" signal reaches.
    std::vector<std::pair<GObjectPtr<GtkWidget>, std::unique_ptr<TrayEntryChoice>>> m_items;
};

} // namespace palvo::shell::gtk
