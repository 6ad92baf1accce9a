#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::shell {

// One entry of the tray icon's menu: an item with an identifier and a text, or a separator.
struct TrayMenuEntry {
    std::string id;
    std::string text;
    bool separator { false };
    bool operator==(TrayMenuEntry const&) const = default;
};

// The tray icon's image: 8-bit RGBA rows, width * height * 4 bytes.
struct TrayIcon {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    bool operator==(TrayIcon const&) const = default;
};

// Called on the UI thread with the identifier of the chosen menu entry.
using TrayMenuHandler = std::function<void(std::string_view entry_id)>;

// A notification-area icon with its menu. The shell keeps it for the life of the application.
struct TrayDefinition {
    std::string id;
    std::optional<TrayIcon> icon; // none: no image is set
    std::string tooltip;
    std::vector<TrayMenuEntry> menu; // in display order
    TrayMenuHandler on_menu_event;
};

} // namespace palvo::shell
