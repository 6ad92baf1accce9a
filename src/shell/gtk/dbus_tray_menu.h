#pragma once

#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/tray_entry_choice.h"
#include "shell/tray.h"

#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

#include <memory>
#include <string>
#include <vector>

namespace palvo::shell::gtk {

// UI thread only. The tray menu exported on the session bus as a D-Bus menu at `path`,
// which StatusNotifier hosts show and click through. Gone with the object.
class DbusTrayMenu {
public:
    DbusTrayMenu(std::string const& path, std::vector<TrayMenuEntry> const& entries,
        std::shared_ptr<TrayMenuHandler> const& handler);
    ~DbusTrayMenu();
    DbusTrayMenu(DbusTrayMenu const&) = delete;
    DbusTrayMenu& operator=(DbusTrayMenu const&) = delete;

private:
    GObjectPtr<DbusmenuServer> m_server;
    GObjectPtr<DbusmenuMenuitem> m_root;
    // Each item with the choice its "item-activated" signal reaches.
    std::vector<std::pair<GObjectPtr<DbusmenuMenuitem>, std::unique_ptr<TrayEntryChoice>>> m_items;
};

} // namespace palvo::shell::gtk
