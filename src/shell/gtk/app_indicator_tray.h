#pragma once

#include "base/error.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/tray.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace palvo::shell::gtk {

// UI thread only. A tray icon as a StatusNotifier item (its menu exported over D-Bus
// as a dbusmenu), with the GTK menu built from the definition. The image is written
// as a PNG into a private folder that the item names as its icon theme path. With no
// tray host on the desktop the item simply stays unseen; nothing fails.
class AppIndicatorTray {
public:
    // `icon_folder`: the folder for the image, inside the runtime folder (created 0700 when missing).
    static Expected<std::unique_ptr<AppIndicatorTray>> create(
        TrayDefinition definition, std::filesystem::path const& icon_folder);
    ~AppIndicatorTray();

    AppIndicatorTray(AppIndicatorTray const&) = delete;
    AppIndicatorTray& operator=(AppIndicatorTray const&) = delete;

    std::string const& id() const { return m_id; }

private:
    AppIndicatorTray(std::string id, GObjectPtr<AppIndicator>, GObjectPtr<GtkMenu>);
    void connect(GtkWidget* item, std::string entry_id, std::shared_ptr<TrayMenuHandler> const& handler);

    std::string m_id;
    GObjectPtr<AppIndicator> m_indicator;
    GObjectPtr<GtkMenu> m_menu;
    // Each item's "activate" handler, disconnected when the tray goes.
    std::vector<std::pair<GObjectPtr<GtkWidget>, gulong>> m_handlers;
};

// Tray identifiers name files and D-Bus paths: letters, digits, "-" and "_" only.
bool is_valid_tray_id(std::string_view);

} // namespace palvo::shell::gtk
