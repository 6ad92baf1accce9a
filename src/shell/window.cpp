// What every window does alike: a destroyed window refuses each request and query,
// asked once here before the shell's own call.
#include "shell/window.h"

#include "base/try.h"

namespace palvo::shell {

// `TRY` returns the error of `check_alive` from this method, so `show_impl` is not reached on a
// destroyed window. The public methods here are not virtual; a shell overrides the `_impl` ones
// and need not repeat the check. A new request or query has to keep this shape, check first and
// then forward.
Expected<void> Window::show()
{
    TRY(check_alive());
    return show_impl();
}

Expected<void> Window::hide()
{
    TRY(check_alive());
    return hide_impl();
}

Expected<void> Window::set_focus()
{
    TRY(check_alive());
    return set_focus_impl();
}

Expected<void> Window::minimize()
{
    TRY(check_alive());
    return minimize_impl();
}

Expected<void> Window::unminimize()
{
    TRY(check_alive());
    return unminimize_impl();
}

Expected<void> Window::maximize()
{
    TRY(check_alive());
    return maximize_impl();
}

Expected<void> Window::unmaximize()
{
    TRY(check_alive());
    return unmaximize_impl();
}

Expected<void> Window::set_decorations(bool decorated)
{
    TRY(check_alive());
    return set_decorations_impl(decorated);
}

Expected<void> Window::set_fullscreen(bool fullscreen)
{
    TRY(check_alive());
    return set_fullscreen_impl(fullscreen);
}

Expected<void> Window::set_always_on_top(bool on_top)
{
    TRY(check_alive());
    return set_always_on_top_impl(on_top);
}

// Independent of `set_always_on_top` at this level: neither call clears the other, so what happens
// when both are set is up to the shell's implementations.
Expected<void> Window::set_always_on_bottom(bool on_bottom)
{
    TRY(check_alive());
    return set_always_on_bottom_impl(on_bottom);
}

// Position is that of the outer frame, whereas `set_inner_size` takes the content's size. Code
// that saves and restores a window must pair each setter with its own getter, `outer_position` and
// `inner_size`.
Expected<void> Window::set_outer_position(PhysicalPosition position)
{
    TRY(check_alive());
    return set_outer_position_impl(position);
}

Expected<void> Window::set_inner_size(PhysicalSize size)
{
    TRY(check_alive());
    return set_inner_size_impl(size);
}

Expected<void> Window::set_background_color(RgbColor color)
{
    TRY(check_alive());
    return set_background_color_impl(color);
}

// The result has two layers: whether there is an answer, and the answer itself. Testing it
// directly, as in `if (window.is_visible())`, is true for a hidden window too; the value has to be
// dereferenced, as `WindowPlugin` does with `is_focused`.
Expected<bool> Window::is_visible() const
{
    TRY(check_alive());
    return is_visible_impl();
}

Expected<bool> Window::is_minimized() const
{
    TRY(check_alive());
    return is_minimized_impl();
}

Expected<bool> Window::is_maximized() const
{
    TRY(check_alive());
    return is_maximized_impl();
}

Expected<bool> Window::is_decorated() const
{
    TRY(check_alive());
    return is_decorated_impl();
}

Expected<bool> Window::is_fullscreen() const
{
    TRY(check_alive());
    return is_fullscreen_impl();
}

Expected<bool> Window::is_always_on_top() const
{
    TRY(check_alive());
    return is_always_on_top_impl();
}

Expected<PhysicalPosition> Window::outer_position() const
{
    TRY(check_alive());
    return outer_position_impl();
}

Expected<PhysicalSize> Window::inner_size() const
{
    TRY(check_alive());
    return inner_size_impl();
}

Expected<PhysicalSize> Window::outer_size() const
{
    TRY(check_alive());
    return outer_size_impl();
}

Expected<double> Window::scale_factor() const
{
    TRY(check_alive());
    return scale_factor_impl();
}

Expected<bool> Window::is_focused() const
{
    TRY(check_alive());
    return is_focused_impl();
}

Expected<PhysicalPosition> Window::cursor_position() const
{
    TRY(check_alive());
    return cursor_position_impl();
}

// The check covers only the moment of the call; a handle fetched earlier is not withdrawn when the
// window is destroyed.
Expected<NativeHandle> Window::native_handle() const
{
    TRY(check_alive());
    return native_handle_impl();
}

Expected<std::vector<Monitor>> Window::available_monitors() const
{
    TRY(check_alive());
    return available_monitors_impl();
}

// Three outcomes: an error, success with no monitor, and success with one. Callers need to test
// both the `Expected` and the optional inside it.
Expected<std::optional<Monitor>> Window::primary_monitor() const
{
    TRY(check_alive());
    return primary_monitor_impl();
}

Expected<MonitorLayout> Window::monitor_layout() const
{
    TRY(check_alive());
    return monitor_layout_impl();
}

// Calls the `_impl` queries because `monitor_layout` has already checked the window. If the list
// fails, the primary monitor is not asked for, and a failure of either gives no layout at all. The
// two reads are separate, so a shell that can take both from one reading should override this.
Expected<MonitorLayout> Window::monitor_layout_impl() const
{
    auto monitors = TRY(available_monitors_impl());
    auto primary = TRY(primary_monitor_impl());
    return MonitorLayout { std::move(monitors), std::move(primary) };
}

} // namespace palvo::shell
