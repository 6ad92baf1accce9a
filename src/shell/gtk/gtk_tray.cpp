// The tray icon on Linux desktops. The StatusNotifier item names its image by icon name
// and theme folder and carries its pixels too, so the RGBA image is also saved as
// "<id>.png" in a private folder. Menu choices arrive as signals on the UI thread, whether
// from a tray host's D-Bus menu call or from the XEmbed icon's popup.
#include "shell/gtk/gtk_tray.h"

#include "base/atomic_file.h"
#include "base/private_folder.h"
#include "base/try.h"
#include "shell/gtk/tray_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace palvo::shell::gtk {

bool is_valid_tray_id(std::string_view id)
{
    auto allowed = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
    return !id.empty() && std::ranges::all_of(id, allowed);
}

Expected<std::unique_ptr<GtkTray>> GtkTray::create(
    TrayDefinition definition, std::filesystem::path const& icon_folder)
{
    if (!is_valid_tray_id(definition.id))
        return std::unexpected(Error {
            fmt::format("tray icon id must use only letters, digits, `-` and `_`: {}", definition.id) });

    StatusNotifierItemLook look;
    look.id = definition.id;
    look.title = definition.tooltip;
    GObjectPtr<GdkPixbuf> image;
    if (definition.icon) {
        image = TRY(pixbuf_of(*definition.icon));
        auto png = TRY(png_of(image.get()));
        // Inside the runtime folder, which only this user may enter.
        TRY(create_private_folders(icon_folder));
        TRY(write_file_atomically(icon_folder / (definition.id + ".png"), png));
        look.icon_name = definition.id;
        look.icon_theme_path = icon_folder.string();
        look.icon_argb = network_argb_of(*definition.icon);
        look.icon_width = static_cast<int>(definition.icon->width);
        look.icon_height = static_cast<int>(definition.icon->height);
    }

    std::unique_ptr<GtkTray> tray { new GtkTray(definition.id) };
    auto handler = std::make_shared<TrayMenuHandler>(std::move(definition.on_menu_event));
    look.menu_path = fmt::format("/StatusNotifierItem/{}/Menu", definition.id);
    tray->m_menu = std::make_unique<DbusTrayMenu>(look.menu_path, definition.menu, handler);
    tray->m_xembed_icon
        = std::make_unique<XembedTrayIcon>(image.get(), definition.tooltip, definition.menu, handler);
    // The XEmbed icon stands in exactly while no watcher holds the item, so a desktop shows
    // the icon once, whichever kind of tray it has.
    tray->m_item = std::make_unique<StatusNotifierItem>(std::move(look),
        [icon = tray->m_xembed_icon.get()](bool registered) { icon->set_visible(!registered); });
    return tray;
}

GtkTray::GtkTray(std::string id)
    : m_id(std::move(id))
{ }

} // namespace palvo::shell::gtk
