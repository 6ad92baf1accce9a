// The tray menu as a D-Bus menu: a root item whose children are the entries, served by
// the menu library on the session bus; a host's "clicked" event on an item comes back as
// its "item-activated" signal on the UI thread.
#include "shell/gtk/dbus_tray_menu.h"

#include "shell/gtk/guarded_signal.h"

#include <libdbusmenu-glib/client.h>

namespace palvo::shell::gtk {

DbusTrayMenu::DbusTrayMenu(std::string const& path, std::vector<TrayMenuEntry> const& entries,
    std::shared_ptr<TrayMenuHandler> const& handler)
    : m_server(adopt_gobject(dbusmenu_server_new(path.c_str())))
    , m_root(adopt_gobject(dbusmenu_menuitem_new()))
{
    for (auto const& entry : entries) {
        auto item = adopt_gobject(dbusmenu_menuitem_new());
        if (entry.separator) {
            dbusmenu_menuitem_property_set(
                item.get(), DBUSMENU_MENUITEM_PROP_TYPE, DBUSMENU_CLIENT_TYPES_SEPARATOR);
        } else {
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_LABEL, entry.text.c_str());
            auto choice = std::make_unique<TrayEntryChoice>(TrayEntryChoice { entry.id, handler });
            connect_guarded<&TrayEntryChoice::choose_at>(
                item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, choice.get());
            m_items.emplace_back(item, std::move(choice));
        }
        dbusmenu_menuitem_child_append(m_root.get(), item.get());
    }
    dbusmenu_server_set_root(m_server.get(), m_root.get());
}

DbusTrayMenu::~DbusTrayMenu()
{
    for (auto const& [item, choice] : m_items)
        g_signal_handlers_disconnect_by_data(item.get(), choice.get());
}

} // namespace palvo::shell::gtk
