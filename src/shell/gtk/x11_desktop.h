#pragma once

#include "shell/desktop.h"
#include "shell/gtk/root_property_watch.h"
#include "shell/gtk/window_destroy_watch.h"

#include <functional>
#include <map>

namespace palvo::shell::gtk {

class DisplayCache;
class WebViewWindow;

// UI thread only. The desktop calls on X11. "Progman" is the window the manager lists
// with the desktop type, its own icon view; there are no worker windows. A window of
// ours never enters another program's window tree: "attached" to a desktop window, it
// stays a top-level of the desktop type itself (so no manager hides, moves or raises
// it), kept just above that desktop and below every other window, on every workspace
// and in no task list, and the desktop is its parent for these calls only, its client origin the base
// of their positions. When that desktop window is destroyed the window is a plain
// top-level again, where it was, and the loss is reported. Styles are words recorded
// per window (WS_POPUP when it is built); display devices are the RandR outputs, one per
// output name, identified by their EDID.
class X11Desktop final : public Desktop {
public:
    using FindWindow = std::function<WebViewWindow*(NativeHandle)>;
    // Called once a desktop window that windows of ours were on is destroyed, after they left it.
    using DesktopLost = std::function<void()>;
    // The display devices are read through the cache, which outlives this object.
    X11Desktop(FindWindow, DisplayCache&, DesktopLost);

    std::optional<NativeRect> window_rect(NativeHandle) override;
    std::optional<NativeRect> client_rect(NativeHandle) override;
    std::optional<NativePoint> client_to_screen(NativeHandle, NativePoint) override;
    NativeHandle find_window(std::string_view class_name) override;
    NativeHandle find_window_ex(
        NativeHandle parent, NativeHandle child_after, std::string_view class_name) override;
    bool send_message_timeout(NativeHandle, std::uint32_t message, std::uint64_t wparam, std::int64_t lparam,
        std::uint32_t flags, std::uint32_t timeout_ms) override;
    std::uint64_t window_style(NativeHandle) override;
    std::uint64_t set_window_style(NativeHandle, std::uint64_t style) override;
    NativeHandle parent(NativeHandle) override;
    NativeHandle set_parent(NativeHandle, NativeHandle parent) override;
    bool set_window_position(NativeHandle, NativeHandle insert_after, std::int32_t x, std::int32_t y,
        std::int32_t width, std::int32_t height, std::uint32_t flags) override;
    bool show_window(NativeHandle, int command) override;
    NativeRegion create_round_rect_region(std::int32_t left, std::int32_t top, std::int32_t right,
        std::int32_t bottom, std::int32_t ellipse_width, std::int32_t ellipse_height) override;
    bool set_window_region(NativeHandle, NativeRegion, bool redraw) override;
    bool delete_object(NativeRegion) override;
    std::optional<DisplayDevice> enum_display_devices(
        std::u16string const& device_name, std::uint32_t index, std::uint32_t flags) override;

private:
    void on_desktop_destroyed(NativeHandle desktop);
    void keep_above_desktops();

    struct Region {
        NativeRect rect;
        std::int32_t ellipse_width;
        std::int32_t ellipse_height;
    };

    FindWindow m_find;
    DisplayCache& m_display;
    DesktopLost m_lost;
    std::map<NativeHandle, NativeHandle> m_desktops; // window of ours -> the desktop it is on
    WindowDestroyWatch m_destroy_watch;
    RootPropertyWatch m_stacking_watch; // the manager's stacking of its clients
    std::map<NativeHandle, std::uint64_t> m_styles;
    std::map<NativeRegion, Region> m_regions;
    NativeRegion m_next_region { 1 };
};

} // namespace palvo::shell::gtk
