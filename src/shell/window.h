#pragma once

#include "base/error.h"
#include "base/try.h"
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
// at once; a failure carries the shell's text.
class Window {
public:
    virtual ~Window() = default;

    virtual std::string const& label() const = 0;

    virtual Expected<void> show() = 0;
    virtual Expected<void> hide() = 0;
    virtual Expected<void> set_focus() = 0;
    virtual Expected<void> minimize() = 0;
    virtual Expected<void> unminimize() = 0;
    virtual Expected<void> maximize() = 0;
    virtual Expected<void> unmaximize() = 0;
    virtual Expected<void> set_decorations(bool) = 0;
    virtual Expected<void> set_fullscreen(bool) = 0;
    virtual Expected<void> set_always_on_top(bool) = 0;
    virtual Expected<void> set_always_on_bottom(bool) = 0;
    virtual Expected<void> set_outer_position(PhysicalPosition) = 0;
    virtual Expected<void> set_inner_size(PhysicalSize) = 0;
    // What the web view shows where its page has painted nothing yet, as before its first paint.
    virtual Expected<void> set_background_color(RgbColor) = 0;

    virtual Expected<bool> is_visible() const = 0;
    virtual Expected<bool> is_minimized() const = 0;
    virtual Expected<bool> is_maximized() const = 0;
    virtual Expected<bool> is_decorated() const = 0;
    virtual Expected<bool> is_fullscreen() const = 0;
    virtual Expected<bool> is_always_on_top() const = 0;
    virtual Expected<PhysicalPosition> outer_position() const = 0;
    virtual Expected<PhysicalSize> inner_size() const = 0;
    virtual Expected<PhysicalSize> outer_size() const = 0;
    virtual Expected<double> scale_factor() const = 0;
    // Whether this window has the keyboard focus.
    virtual Expected<bool> is_focused() const = 0;
    // The pointer's position on the screen, in this window's physical pixels, read now.
    virtual Expected<PhysicalPosition> cursor_position() const = 0;

    // The native window, from the window's creation on (before it is ever shown).
    virtual Expected<NativeHandle> native_handle() const = 0;

    // Every connected monitor; an empty list when none is.
    virtual Expected<std::vector<Monitor>> available_monitors() const = 0;
    // None when the system names no primary monitor.
    virtual Expected<std::optional<Monitor>> primary_monitor() const = 0;
    // Both of the above; a shell that can reads its list once. By default the two calls, in that order.
    virtual Expected<MonitorLayout> monitor_layout() const
    {
        auto monitors = TRY(available_monitors());
        auto primary = TRY(primary_monitor());
        return MonitorLayout { std::move(monitors), std::move(primary) };
    }

    // The handler sees every event of this window until it is removed or the window dies.
    virtual ListenerId add_event_handler(WindowEventHandler) = 0;
    virtual void remove_event_handler(ListenerId) = 0;
};

} // namespace palvo::shell
