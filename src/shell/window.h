#pragma once

#include "base/error.h"
#include "shell/desktop.h"
#include "shell/geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace palvo::shell {

enum class WindowEventKind {
    Moved,
    Resized,
    CloseRequested,
    ScaleFactorChanged,
    Focused,
    Blurred,
    Destroyed,
};

struct WindowEvent {
    WindowEventKind kind;
    PhysicalPosition position {}; // Moved: the new outer position
    PhysicalSize size {}; // Resized: the new inner size
    double scale_factor { 1.0 }; // ScaleFactorChanged
    // CloseRequested only: set to true to keep the window open.
    bool* prevent_close { nullptr };
};

// The monitors and the primary one, read together.
struct MonitorLayout {
    std::vector<Monitor> monitors;
    std::optional<Monitor> primary;
};

// An opaque colour, eight bits a channel.
struct RgbColor {
    std::uint8_t red { 0 };
    std::uint8_t green { 0 };
    std::uint8_t blue { 0 };
    bool operator==(RgbColor const&) const = default;
};

using WindowEventHandler = std::function<void(WindowEvent const&)>;
using ListenerId = std::uint64_t;

// UI thread only. One top-level window with its web view. Every request answers
// at once; a failure carries the shell's text. A destroyed window refuses every
// request and query with the shell's answer to check_alive, before the shell's
// own call (the *_impl) runs.
class Window {
public:
    virtual ~Window() = default;

    virtual std::string const& label() const = 0;

    Expected<void> show();
    Expected<void> hide();
    Expected<void> set_focus();
    Expected<void> minimize();
    Expected<void> unminimize();
    Expected<void> maximize();
    Expected<void> unmaximize();
    Expected<void> set_decorations(bool);
    Expected<void> set_fullscreen(bool);
    Expected<void> set_always_on_top(bool);
    Expected<void> set_always_on_bottom(bool);
    Expected<void> set_outer_position(PhysicalPosition);
    Expected<void> set_inner_size(PhysicalSize);
    // What the web view shows where its page has painted nothing yet, as before its first paint.
    Expected<void> set_background_color(RgbColor);

    Expected<bool> is_visible() const;
    Expected<bool> is_minimized() const;
    Expected<bool> is_maximized() const;
    Expected<bool> is_decorated() const;
    Expected<bool> is_fullscreen() const;
    Expected<bool> is_always_on_top() const;
    Expected<PhysicalPosition> outer_position() const;
    Expected<PhysicalSize> inner_size() const;
    Expected<PhysicalSize> outer_size() const;
    Expected<double> scale_factor() const;
    // Whether this window has the keyboard focus.
    Expected<bool> is_focused() const;
    // The pointer's position on the screen, in this window's physical pixels, read now.
    Expected<PhysicalPosition> cursor_position() const;

    // The native window, from the window's creation on (before it is ever shown).
    Expected<NativeHandle> native_handle() const;

    // Every connected monitor; an empty list when none is.
    Expected<std::vector<Monitor>> available_monitors() const;
    // None when the system names no primary monitor.
    Expected<std::optional<Monitor>> primary_monitor() const;
    // Both of the above; a shell that can reads its list once.
    Expected<MonitorLayout> monitor_layout() const;

    // The handler sees every event of this window until it is removed or the window dies.
    virtual ListenerId add_event_handler(WindowEventHandler) = 0;
    virtual void remove_event_handler(ListenerId) = 0;

protected:
    // Nothing while the window lives; once it is destroyed, the error every request and
    // query answers.
    virtual Expected<void> check_alive() const = 0;

    virtual Expected<void> show_impl() = 0;
    virtual Expected<void> hide_impl() = 0;
    virtual Expected<void> set_focus_impl() = 0;
    virtual Expected<void> minimize_impl() = 0;
    virtual Expected<void> unminimize_impl() = 0;
    virtual Expected<void> maximize_impl() = 0;
    virtual Expected<void> unmaximize_impl() = 0;
    virtual Expected<void> set_decorations_impl(bool) = 0;
    virtual Expected<void> set_fullscreen_impl(bool) = 0;
    virtual Expected<void> set_always_on_top_impl(bool) = 0;
    virtual Expected<void> set_always_on_bottom_impl(bool) = 0;
    virtual Expected<void> set_outer_position_impl(PhysicalPosition) = 0;
    virtual Expected<void> set_inner_size_impl(PhysicalSize) = 0;
    virtual Expected<void> set_background_color_impl(RgbColor) = 0;

    virtual Expected<bool> is_visible_impl() const = 0;
    virtual Expected<bool> is_minimized_impl() const = 0;
    virtual Expected<bool> is_maximized_impl() const = 0;
    virtual Expected<bool> is_decorated_impl() const = 0;
    virtual Expected<bool> is_fullscreen_impl() const = 0;
    virtual Expected<bool> is_always_on_top_impl() const = 0;
    virtual Expected<PhysicalPosition> outer_position_impl() const = 0;
    virtual Expected<PhysicalSize> inner_size_impl() const = 0;
    virtual Expected<PhysicalSize> outer_size_impl() const = 0;
    virtual Expected<double> scale_factor_impl() const = 0;
    virtual Expected<bool> is_focused_impl() const = 0;
    virtual Expected<PhysicalPosition> cursor_position_impl() const = 0;
    virtual Expected<NativeHandle> native_handle_impl() const = 0;
    virtual Expected<std::vector<Monitor>> available_monitors_impl() const = 0;
    virtual Expected<std::optional<Monitor>> primary_monitor_impl() const = 0;
    // By default the two calls above, in that order.
    virtual Expected<MonitorLayout> monitor_layout_impl() const;
};

} // namespace palvo::shell
