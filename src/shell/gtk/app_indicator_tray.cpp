// The tray icon on Linux desktops: a StatusNotifier item through the indicator
// library. The item carries an icon name and a theme folder rather than pixels,
// so the RGBA image is saved as "<id>.png" in a private folder first. Menu
// choices arrive as GTK "activate" signals on the UI thread, whether they come
// from a tray host's D-Bus menu call or from the fallback popup.
#include "shell/gtk/app_indicator_tray.h"

#include "base/atomic_file.h"
#include "base/log.h"
#include "base/private_folder.h"
#include "base/run_guarded.h"
#include "base/try.h"
#include "shell/gtk/g_error_out.h"
#include "shell/gtk/glib_ptr.h"
#include "shell/gtk/log_target.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace palvo::shell::gtk {

namespace {

// What an item's "activate" signal needs; freed with the signal connection.
struct EntryBinding {
    std::string entry_id;
    std::shared_ptr<TrayMenuHandler> handler;
};

Expected<std::string> png_of(TrayIcon const& icon)
{
    if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != std::size_t(icon.width) * icon.height * 4)
        return std::unexpected(Error { fmt::format("the tray image is not {}x{} RGBA pixels ({} bytes)",
            icon.width, icon.height, icon.rgba.size()) });
    GBytesPtr bytes { g_bytes_new(icon.rgba.data(), icon.rgba.size()) };
    auto pixbuf = adopt_gobject(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
        static_cast<int>(icon.width), static_cast<int>(icon.height), static_cast<int>(icon.width * 4)));
    gchar* buffer = nullptr;
    gsize size = 0;
    GErrorOut error;
    if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", error.out(), nullptr))
        return std::unexpected(Error { fmt::format("failed to encode the tray image: {}", error.message()) });
    GCharPtr owned { buffer };
    return std::string(owned.get(), size);
}

GtkWidget* menu_item(TrayMenuEntry const& entry)
{
    if (entry.separator)
        return gtk_separator_menu_item_new();
    return gtk_menu_item_new_with_label(entry.text.c_str());
}

} // namespace

bool is_valid_tray_id(std::string_view id)
{
    auto allowed = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
    return !id.empty() && std::ranges::all_of(id, allowed);
}

Expected<std::unique_ptr<AppIndicatorTray>> AppIndicatorTray::create(
    TrayDefinition definition, std::filesystem::path const& icon_folder)
{
    if (!is_valid_tray_id(definition.id))
        return std::unexpected(Error {
            fmt::format("tray icon id must use only letters, digits, `-` and `_`: {}", definition.id) });

    std::string icon_name;
    if (definition.icon) {
        auto png = TRY(png_of(*definition.icon));
        // Inside the runtime folder, which only this user may enter.
        TRY(create_private_folders(icon_folder));
        TRY(write_file_atomically(icon_folder / (definition.id + ".png"), png));
        icon_name = definition.id;
    }

    auto indicator = adopt_gobject(app_indicator_new(
        definition.id.c_str(), icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS));
    if (!indicator)
        return std::unexpected(Error { "failed to create the tray icon" });
    if (!icon_name.empty()) {
        app_indicator_set_icon_theme_path(indicator.get(), icon_folder.c_str());
        app_indicator_set_icon_full(indicator.get(), icon_name.c_str(), definition.tooltip.c_str());
    }
    // The item's title is what tray hosts show as its name and tooltip.
    app_indicator_set_title(indicator.get(), definition.tooltip.c_str());

    auto menu = adopt_gobject(GTK_MENU(gtk_menu_new()));
    std::unique_ptr<AppIndicatorTray> tray { new AppIndicatorTray(
        std::move(definition.id), std::move(indicator), std::move(menu)) };
    auto handler = std::make_shared<TrayMenuHandler>(std::move(definition.on_menu_event));
    for (auto const& entry : definition.menu) {
        auto* item = menu_item(entry);
        gtk_menu_shell_append(GTK_MENU_SHELL(tray->m_menu.get()), item);
        if (!entry.separator)
            tray->connect(item, entry.id, handler);
    }
    gtk_widget_show_all(GTK_WIDGET(tray->m_menu.get()));
    app_indicator_set_menu(tray->m_indicator.get(), tray->m_menu.get());
    app_indicator_set_status(tray->m_indicator.get(), APP_INDICATOR_STATUS_ACTIVE);
    return tray;
}

AppIndicatorTray::AppIndicatorTray(
    std::string id, GObjectPtr<AppIndicator> indicator, GObjectPtr<GtkMenu> menu)
    : m_id(std::move(id))
    , m_indicator(std::move(indicator))
    , m_menu(std::move(menu))
{ }

AppIndicatorTray::~AppIndicatorTray()
{
    for (auto const& [item, handler_id] : m_handlers)
        g_signal_handler_disconnect(item.get(), handler_id);
    if (m_indicator)
        app_indicator_set_status(m_indicator.get(), APP_INDICATOR_STATUS_PASSIVE);
    m_indicator.reset();
    if (m_menu)
        gtk_widget_destroy(GTK_WIDGET(m_menu.get()));
}

void AppIndicatorTray::connect(
    GtkWidget* item, std::string entry_id, std::shared_ptr<TrayMenuHandler> const& handler)
{
    auto* binding = new EntryBinding { std::move(entry_id), handler };
    auto handler_id = g_signal_connect_data(
        item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
            run_guarded(log_target, [&] {
                auto const& binding = *static_cast<EntryBinding*>(data);
                if (*binding.handler)
                    (*binding.handler)(binding.entry_id);
            });
        }),
        binding, [](gpointer data, GClosure*) { delete static_cast<EntryBinding*>(data); }, GConnectFlags {});
    m_handlers.emplace_back(retain_gobject(item), handler_id);
}

} // namespace palvo::shell::gtk
