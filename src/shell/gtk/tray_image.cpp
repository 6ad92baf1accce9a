// The tray image in the forms the tray paths take: a pixbuf for the XEmbed icon, a PNG
// for the icon theme folder, and ARGB bytes for a StatusNotifier item's pixmap.
#include "shell/gtk/tray_image.h"

#include "shell/gtk/g_error_out.h"
#include "shell/gtk/glib_ptr.h"

#include <fmt/format.h>

namespace palvo::shell::gtk {

Expected<GObjectPtr<GdkPixbuf>> pixbuf_of(TrayIcon const& icon)
{
    if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != std::size_t(icon.width) * icon.height * 4)
        return std::unexpected(Error { fmt::format("the tray image is not {}x{} RGBA pixels ({} bytes)",
            icon.width, icon.height, icon.rgba.size()) });
    GBytesPtr bytes { g_bytes_new(icon.rgba.data(), icon.rgba.size()) };
    return adopt_gobject(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
        static_cast<int>(icon.width), static_cast<int>(icon.height), static_cast<int>(icon.width * 4)));
}

Expected<std::string> png_of(GdkPixbuf* pixbuf)
{
    gchar* buffer = nullptr;
    gsize size = 0;
    GErrorOut error;
    if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", error.out(), nullptr))
        return std::unexpected(Error { fmt::format("failed to encode the tray image: {}", error.message()) });
    GCharPtr owned { buffer };
    return std::string(owned.get(), size);
}

std::vector<std::uint8_t> network_argb_of(TrayIcon const& icon)
{
    std::vector<std::uint8_t> argb;
    argb.reserve(icon.rgba.size());
    for (std::size_t i = 0; i + 3 < icon.rgba.size(); i += 4)
        argb.insert(argb.end(), { icon.rgba[i + 3], icon.rgba[i], icon.rgba[i + 1], icon.rgba[i + 2] });
    return argb;
}

} // namespace palvo::shell::gtk
