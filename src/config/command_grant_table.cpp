// The permission table of the shell commands. The shell's permission sets are
// listed as data below; granting a set adds one grant to each of its commands, so
// a command in two granted sets holds two identical grants, which allow no more.
#include "config/command_grant_table.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

namespace palvo::config {

namespace {
// The module and each of the commands make up one key. The span only views one of the arrays
// below, which works because they have static storage.
struct PermissionSet {
    std::string_view name;
    std::string_view module;
    std::span<std::string_view const> commands;
};

// The sizes of these arrays are spelled out and must follow the lists: a name too many does not
// compile, but a size too large leaves empty names at the end, which would become keys such as
// "plugin:app|".
constexpr std::array<std::string_view, 8> app_default { "bundle_type", "identifier", "name",
    "register_listener", "remove_listener", "supports_multiple_windows", "version", "shell_version" };
constexpr std::array<std::string_view, 4> event_default { "emit", "emit_to", "listen", "unlisten" };
constexpr std::array<std::string_view, 5> image_default { "from_bytes", "from_path", "new", "rgba", "size" };
constexpr std::array<std::string_view, 22> menu_default { "append", "create_default", "get", "insert",
    "is_checked", "is_enabled", "items", "new", "popup", "prepend", "remove", "remove_at", "set_accelerator",
    "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
    "set_checked", "set_enabled", "set_icon", "set_text", "text" };
constexpr std::array<std::string_view, 8> path_default { "basename", "dirname", "extname", "is_absolute",
    "join", "normalize", "resolve", "resolve_directory" };
constexpr std::array<std::string_view, 1> resources_default { "close" };
constexpr std::array<std::string_view, 12> tray_default { "get_by_id", "new", "remove_by_id", "set_icon",
    "set_icon_as_template", "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
    "set_temp_dir_path", "set_title", "set_tooltip", "set_visible" };
constexpr std::array<std::string_view, 4> webview_default { "get_all_webviews", "internal_toggle_devtools",
    "webview_position", "webview_size" };
// Apart from internal_toggle_maximize these names read state; moving, resizing and dragging a
// window are granted by the one-command sets below.
constexpr std::array<std::string_view, 28> window_default { "activity_name", "available_monitors",
    "current_monitor", "cursor_position", "get_all_windows", "inner_position", "inner_size",
    "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
    "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable",
    "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor", "scale_factor",
    "scene_identifier", "theme", "title" };
constexpr std::array<std::string_view, 1> log_default { "log" };
constexpr std::array<std::string_view, 3> window_state_default { "filename", "restore_state",
    "save_window_state" };

// This command and the next four are in window_default too, so their keys end up with two grants.
constexpr std::string_view current_monitor[] = { "current_monitor" };
constexpr std::string_view cursor_position[] = { "cursor_position" };
constexpr std::string_view monitor_from_point[] = { "monitor_from_point" };
constexpr std::string_view outer_position[] = { "outer_position" };
constexpr std::string_view outer_size[] = { "outer_size" };
// set_position, set_size and start_dragging are in no other set; dropping one of their entries
// from granted_sets takes the command away from the pages.
constexpr std::string_view set_position[] = { "set_position" };
constexpr std::string_view set_size[] = { "set_size" };
constexpr std::string_view start_dragging[] = { "start_dragging" };

// What the pages are granted, in the order granted; "core:default" is the nine core defaults.
constexpr std::array<PermissionSet, 19> granted_sets { {
    { "core:app:default", "app", app_default },
    { "core:event:default", "event", event_default },
    { "core:image:default", "image", image_default },
    { "core:menu:default", "menu", menu_default },
    { "core:path:default", "path", path_default },
    { "core:resources:default", "resources", resources_default },
    { "core:tray:default", "tray", tray_default },
    { "core:webview:default", "webview", webview_default },
    { "core:window:default", "window", window_default },
    { "core:window:allow-current-monitor", "window", current_monitor },
    { "core:window:allow-cursor-position", "window", cursor_position },
    { "core:window:allow-monitor-from-point", "window", monitor_from_point },
    { "core:window:allow-outer-position", "window", outer_position },
    { "core:window:allow-outer-size", "window", outer_size },
    { "core:window:allow-set-position", "window", set_position },
    { "core:window:allow-set-size", "window", set_size },
    { "core:window:allow-start-dragging", "window", start_dragging },
    { "log:default", "log", log_default },
    { "window-state:default", "window-state", window_state_default },
} };

// Must match the labels in the app configuration letter by letter: a window under another label is
// refused every command in this table.
constexpr std::array<std::string_view, 2> granted_windows { "easy-mode", "main" };
} // namespace

// Walks the sets in order and files each command under its key. The 104 commands of the 19 sets
// come to 99 keys, because five window commands are granted twice.
CommandGrantTable build_command_grant_table()
{
    CommandGrantTable table { .local_origin = std::string(shell::app_origin), .allowed = {} };
    for (auto const& set : granted_sets)
        for (auto command : set.commands) {
            // For example "plugin:window|set_size". Callers of is_command_allowed must pass the
            // key in this same form.
            auto key = "plugin:" + std::string(set.module) + "|" + std::string(command);
            // Indexing creates an empty list the first time a key is seen, so a repeated command
            // appends to its list instead of replacing it. Each grant holds its own copies of the
            // two labels.
            table.allowed[key].push_back(CommandGrant { { granted_windows.begin(), granted_windows.end() } });
        }
    return table;
}

// Refuses unless origin, key and label all match; an unknown key is a plain false, not an error.
bool is_command_allowed(CommandGrantTable const& table, std::string_view window_label,
    std::string_view origin, std::string_view key)
{
    // One origin holds for the whole table, so it is compared once, before any grant. The match is
    // exact: a trailing "/" or another letter case is refused.
    if (origin != table.local_origin)
        return false;
    // The map's std::less<> lets it search by string_view without building a std::string for each
    // call.
    auto found = table.allowed.find(key);
    if (found == table.allowed.end())
        return false;
    // One matching grant is enough, which is why duplicate grants change nothing.
    return std::ranges::any_of(found->second, [&](CommandGrant const& grant) {
        return std::ranges::find(grant.window_labels, window_label) != grant.window_labels.end();
    });
}

// The table is moved into shared storage that the returned callable owns, so copies of the
// callable share one constant table, and it lives as long as the last of them.
shell::CommandPermission make_command_permission(CommandGrantTable table)
{
    auto shared = std::make_shared<CommandGrantTable const>(std::move(table));
    return [shared](std::string_view window_label, std::string_view origin, std::string_view command) {
        return is_command_allowed(*shared, window_label, origin, command);
    };
}

} // namespace palvo::config
