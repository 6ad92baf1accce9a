// GtkStatusIcon is GTK 3's XEmbed tray icon. It is deprecated in favour of StatusNotifier
// items, which this shell exports too; it remains the plain way to reach the trays that
// only speak XEmbed, and it draws and embeds without a complaint from GTK. Only its
// deprecation warnings are silenced, at the calls into it.
#include "shell/gtk/xembed_tray_icon.h"

#include "shell/gtk/guarded_signal.h"

namespace palvo::shell::gtk {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

XembedTrayIcon::XembedTrayIcon(GdkPixbuf* image, std::string const& tooltip,
    std::vector<TrayMenuEntry> const& entries, std::shared_ptr<TrayMenuHandler> const& handler)
    : m_icon(adopt_gobject(image ? gtk_status_icon_new_from_pixbuf(image) : gtk_status_icon_new()))
    , m_menu(adopt_gobject(GTK_MENU(gtk_menu_new())))
{
    gtk_status_icon_set_visible(m_icon.get(), FALSE);
    gtk_status_icon_set_tooltip_text(m_icon.get(), tooltip.c_str());
    gtk_status_icon_set_title(m_icon.get(), tooltip.c_str());
    for (auto const& entry : entries) {
        auto* widget = entry.separator ? gtk_separator_menu_item_new()
                                       : gtk_menu_item_new_with_label(entry.text.c_str());
        gtk_menu_shell_append(GTK_MENU_SHELL(m_menu.get()), widget);
        if (entry.separator)
            continue;
        auto choice = std::make_unique<TrayEntryChoice>(TrayEntryChoice { entry.id, handler });
        connect_guarded<&TrayEntryChoice::choose>(widget, "activate", choice.get());
        m_items.emplace_back(retain_gobject(widget), std::move(choice));
    }
    gtk_widget_show_all(GTK_WIDGET(m_menu.get()));
    connect_guarded<&XembedTrayIcon::pop_up_menu>(m_icon.get(), "activate", this);
    connect_guarded<&XembedTrayIcon::pop_up_menu_for>(m_icon.get(), "popup-menu", this);
}

XembedTrayIcon::~XembedTrayIcon()
{
    g_signal_handlers_disconnect_by_data(m_icon.get(), this);
    gtk_status_icon_set_visible(m_icon.get(), FALSE);
    for (auto const& [item, choice] : m_items)
        g_signal_handlers_disconnect_by_data(item.get(), choice.get());
    gtk_widget_destroy(GTK_WIDGET(m_menu.get()));
}

void XembedTrayIcon::set_visible(bool visible)
{
    gtk_status_icon_set_visible(m_icon.get(), visible);
}

#pragma GCC diagnostic pop

// A left click opens the menu as the right one does: the menu is all the icon offers.
void XembedTrayIcon::pop_up_menu()
{
    gtk_menu_popup_at_pointer(m_menu.get(), nullptr);
}

void XembedTrayIcon::pop_up_menu_for(guint, guint)
{
    pop_up_menu();
}

} // namespace palvo::shell::gtk
