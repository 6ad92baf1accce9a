#pragma once

#include "base/error.h"
#include "shell/gtk/dbus_tray_menu.h"
#include "shell/gtk/status_notifier_item.h"
#include "shell/gtk/xembed_tray_icon.h"
#include "shell/tray.h"

#include <filesystem>
#include <memory>
#include <string>

namespace palvo::shell::gtk {

// UI thread only. A tray icon with its menu, built from the definition, shown both ways
// desktops have trays: as a StatusNotifier item (the menu exported over D-Bus), and, while
// no StatusNotifier watcher holds that item, as an XEmbed icon for a system tray. The
// image is also written as a PNG into a private folder that the item names as its icon
// theme path. With no tray at all the icon simply stays unseen; nothing fails.
class GtkTray {
public:
    // `icon_folder`: the folder for the image, inside the runtime folder (created 0700 when missing).
    static Expected<std::unique_ptr<GtkTray>> create(
        TrayDefinition definition, std::filesystem::path const& icon_folder);
    ~GtkTray() = default;

    GtkTray(GtkTray const&) = delete;
    GtkTray& operator=(GtkTray const&) = delete;

    std::string const& id() const { return m_id; }

private:
    explicit GtkTray(std::string id);

    std::string m_id;
    // Declared in the order they are made; the item goes first, so that nothing reports to the icon after it.
    std::unique_ptr<DbusTrayMenu> m_menu;
    std::unique_ptr<XembedTrayIcon> m_xembed_icon;
    std::unique_ptr<StatusNotifierItem> m_item;
};

// Tray identifiers name files and D-Bus paths: letters, digits, "-" and "_" only.
bool is_valid_tray_id(std::string_view);

} // namespace palvo::shell::gtk
