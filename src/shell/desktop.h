#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace palvo::shell {

// A native window: the X window id on X11. 0 is no window.
using NativeHandle = std::uint64_t;
// A window shape made by create_round_rect_region. 0 is no region.
using NativeRegion = std::uint64_t;

struct NativeRect {
    std::int32_t left { 0 };
    std::int32_t top { 0 };
    std::int32_t right { 0 };
    std::int32_t bottom { 0 };
    bool operator==(NativeRect const&) const = default;
};

struct NativePoint {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    bool operator==(NativePoint const&) const = default;
};

// One display device of a monitor: its id, NUL-terminated unless all 128 units are
// used, and its state bits.
struct DisplayDevice {
    std::array<char16_t, 128> device_id {};
    std::uint32_t state_flags { 0 };
};

// The words the desktop calls take, with their native values.
inline constexpr std::uint64_t window_style_popup = 0x80000000;
inline constexpr std::uint64_t window_style_child = 0x40000000;
inline constexpr std::uint32_t position_no_size = 0x0001;
inline constexpr std::uint32_t position_no_move = 0x0002;
inline constexpr std::uint32_t position_no_z_order = 0x0004;
inline constexpr std::uint32_t position_no_activate = 0x0010;
inline constexpr std::uint32_t position_frame_changed = 0x0020;
inline constexpr std::uint32_t position_show_window = 0x0040;
inline constexpr NativeHandle insert_at_top = 0;
inline constexpr int show_no_activate = 4;
inline constexpr std::uint32_t send_abort_if_hung = 0x0002;
inline constexpr std::uint32_t get_device_interface_name = 0x0001;
inline constexpr std::uint32_t display_device_active = 0x0001;

// UI thread only. The desktop's native calls, one per call of the platform, each
// answering at once as the platform does: a flag, a handle (0 for none) or a value.
// Which calls are made, in which order, and what a failure means is the caller's.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The outer rectangle in screen coordinates.
    virtual std::optional<NativeRect> window_rect(NativeHandle) = 0;
    // The client area, from (0, 0).
    virtual std::optional<NativeRect> client_rect(NativeHandle) = 0;
    virtual std::optional<NativePoint> client_to_screen(NativeHandle, NativePoint) = 0;
    // A top-level window of the class (any title).
    virtual NativeHandle find_window(std::string_view class_name) = 0;
    // A child of `parent` (0: the top-level windows) of the class, after `child_after` (0: from the first).
    virtual NativeHandle find_window_ex(
        NativeHandle parent, NativeHandle child_after, std::string_view class_name)
        = 0;
    virtual bool send_message_timeout(NativeHandle, std::uint32_t message, std::uint64_t wparam,
        std::int64_t lparam, std::uint32_t flags, std::uint32_t timeout_ms)
        = 0;
    // The style word; 0 when it cannot be read.
    virtual std::uint64_t window_style(NativeHandle) = 0;
    // Gives the previous style word; 0 on failure.
    virtual std::uint64_t set_window_style(NativeHandle, std::uint64_t style) = 0;
    virtual NativeHandle parent(NativeHandle) = 0;
    // Gives the previous parent; 0 on failure.
    virtual NativeHandle set_parent(NativeHandle, NativeHandle parent) = 0;
    // Position in the parent's client coordinates; the flags say what is left as it is.
    virtual bool set_window_position(NativeHandle, NativeHandle insert_after, std::int32_t x, std::int32_t y,
        std::int32_t width, std::int32_t height, std::uint32_t flags)
        = 0;
    // Whether the window was visible before.
    virtual bool show_window(NativeHandle, int command) = 0;
    virtual NativeRegion create_round_rect_region(std::int32_t left, std::int32_t top, std::int32_t right,
        std::int32_t bottom, std::int32_t ellipse_width, std::int32_t ellipse_height)
        = 0;
    // On success the window owns the region; region 0 takes the shape away.
    virtual bool set_window_region(NativeHandle, NativeRegion, bool redraw) = 0;
    virtual bool delete_object(NativeRegion) = 0;
    // The device at `index` of the monitor named by the NUL-terminated name; none past the last.
    virtual std::optional<DisplayDevice> enum_display_devices(
        std::u16string const& device_name, std::uint32_t index, std::uint32_t flags)
        = 0;
};

// A desktop with no native windows and no devices: every call fails or finds nothing.
Desktop& no_desktop();

} // namespace palvo::shell
