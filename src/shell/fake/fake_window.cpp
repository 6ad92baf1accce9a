// A fake window: the record a window manager keeps, changed by the program's
// requests (journaled, each with its failure switch) and by simulated user
// actions. Both fire the events a real window fires, synchronously.
#include "shell/fake/fake_window.h"

#include "base/try.h"
#include "shell/fake/fake_app.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace palvo::shell::fake {

namespace {

// Rounds to the nearest pixel with halves going up: 801 at 1.25 is 1001.25 and gives 1001, while 3
// at 1.5 is 4.5 and gives 5.
std::uint32_t scaled(std::uint32_t logical, double scale)
{
    return static_cast<std::uint32_t>(std::lround(logical * scale));
}

// Each side stops at 0, because an unsigned subtraction would wrap to a huge size when the frame
// is larger than the area.
PhysicalSize shrunk(PhysicalSize size, PhysicalSize by)
{
    return { size.width > by.width ? size.width - by.width : 0,
        size.height > by.height ? size.height - by.height : 0 };
}

char const* text(bool value)
{
    return value ? "true" : "false";
}

} // namespace

// Fills the record directly, so no event fires during construction. The first monitor supplies the
// work area and the scale; with no monitors the fixed area is used and the scale keeps its
// default.
FakeWindow::FakeWindow(FakeApp& app, WindowDefinition const& definition, NativeHandle handle)
    : m_app(app)
    , m_definition(definition)
    , m_handle(handle)
{
    auto monitors = m_app.monitors();
    PhysicalRect work { { 0, 0 }, { 1920, 1040 } };
    if (!monitors.empty()) {
        work = monitors.front().work_area;
        m_record.scale_factor = monitors.front().scale_factor;
    }
    m_record.inner_size = { scaled(definition.width, m_record.scale_factor),
        scaled(definition.height, m_record.scale_factor) };
    m_record.position = work.position;
    if (definition.center) {
        // The casts keep the difference signed. A work area 1920 wide and a window 800 wide give
        // an offset of 560, and a window 2000 wide gives -40, so it hangs over both edges equally.
        m_record.position.x += (std::int32_t(work.size.width) - std::int32_t(m_record.inner_size.width)) / 2;
        m_record.position.y
            += (std::int32_t(work.size.height) - std::int32_t(m_record.inner_size.height)) / 2;
    }
    m_record.visible = definition.visible;
    // A window that starts hidden never starts focused, whatever the definition asks.
    m_record.focused = definition.visible && definition.focus;
    m_record.decorated = definition.decorations;
    m_record.fullscreen = definition.fullscreen;
    m_record.always_on_top = definition.always_on_top;
    // When the definition asks for both, top wins, so the two flags are never set together.
    m_record.always_on_bottom = definition.always_on_bottom && !definition.always_on_top;
    // Saved before the maximized branch overwrites the record, so that unmaximize has a rectangle
    // to return to even for a window that started maximized.
    m_normal_rect = { m_record.position, m_record.inner_size };
    if (definition.maximized) {
        m_record.maximized = true;
        m_record.position = work.position;
        m_record.inner_size = work.size;
    }
}

// Used by the calls that change the window. For the label "main", hiding is journaled and switched
// as "main.hide", and arguments are added to the entry alone. Callers wrap it in TRY before they
// change the record, so a failed request leaves the window as it was.
Expected<void> FakeWindow::request(std::string_view operation, std::string arguments)
{
    auto name = fmt::format("{}.{}", label(), operation);
    auto entry = arguments.empty() ? name : fmt::format("{} {}", name, arguments);
    return m_app.record_call(std::move(entry), { name });
}

// Reads consult the switch but don't go through record_call, unlike requests.
Expected<void> FakeWindow::query(std::string_view operation) const
{
    return m_app.check_switches({ fmt::format("{}.{}", label(), operation) });
}

Expected<void> FakeWindow::show_impl()
{
    TRY(request("show"));
    // Showing neither gives focus nor fires an event.
    m_record.visible = true;
    return {};
}

Expected<void> FakeWindow::hide_impl()
{
    TRY(request("hide"));
    // Cleared before the focus is dropped, so a Blurred handler already sees a hidden window. An
    // unfocused window fires nothing.
    m_record.visible = false;
    simulate_focus(false);
    return {};
}

Expected<void> FakeWindow::set_focus_impl()
{
    TRY(request("set_focus"));
    // Goes through the app rather than setting the flag here, because focus concerns the other
    // windows as well.
    m_app.move_focus_to(*this);
    return {};
}

Expected<void> FakeWindow::minimize_impl()
{
    TRY(request("minimize"));
    // The same path as a user's minimize, so focus is lost and Blurred fires if the window had it.
    simulate_minimize(true);
    return {};
}

Expected<void> FakeWindow::unminimize_impl()
{
    TRY(request("unminimize"));
    simulate_minimize(false);
    return {};
}

Expected<void> FakeWindow::maximize_impl()
{
    TRY(request("maximize"));
    // A second maximize must stop here, or the maximized rectangle would overwrite the saved
    // normal one and unmaximize would have nothing to go back to.
    if (m_record.maximized)
        return {};
    m_normal_rect = { m_record.position, m_record.inner_size };
    // Set before the window is placed, so handlers of Moved and Resized already read it as
    // maximized.
    m_record.maximized = true;
    if (auto monitor = monitor_of_window()) {
        // The record holds the inner size, so the frame is taken off to make the outer size fill
        // the work area: 1920x1040 with a 16x39 frame leaves 1904x1001.
        auto frame = m_record.decorated ? m_record.frame : PhysicalSize {};
        place(monitor->work_area.position, shrunk(monitor->work_area.size, frame));
    }
    return {};
}

Expected<void> FakeWindow::unmaximize_impl()
{
    TRY(request("unmaximize"));
    if (!m_record.maximized)
        return {};
    // Returns to the rectangle saved when the window was maximized; moves or resizes made in
    // between are dropped.
    m_record.maximized = false;
    place(m_normal_rect.position, m_normal_rect.size);
    return {};
}

Expected<void> FakeWindow::set_decorations_impl(bool decorated)
{
    TRY(request("set_decorations", text(decorated)));
    // The inner size stays, so the outer size grows or shrinks by the frame without a Resized
    // event.
    m_record.decorated = decorated;
    return {};
}

Expected<void> FakeWindow::set_fullscreen_impl(bool fullscreen)
{
    TRY(request("set_fullscreen", text(fullscreen)));
    // Only the flag changes; position and size stay and no event fires.
    m_record.fullscreen = fullscreen;
    return {};
}

Expected<void> FakeWindow::set_always_on_top_impl(bool on_top)
{
    TRY(request("set_always_on_top", text(on_top)));
    m_record.always_on_top = on_top;
    // Turning one flag on clears the other, here and in set_always_on_bottom_impl; turning it off
    // doesn't bring the other back.
    if (on_top)
        m_record.always_on_bottom = false;
    return {};
}

Expected<void> FakeWindow::set_always_on_bottom_impl(bool on_bottom)
{
    TRY(request("set_always_on_bottom", text(on_bottom)));
    m_record.always_on_bottom = on_bottom;
    if (on_bottom)
        m_record.always_on_top = false;
    return {};
}

Expected<void> FakeWindow::set_outer_position_impl(PhysicalPosition position)
{
    TRY(request("set_outer_position", fmt::format("{},{}", position.x, position.y)));
    place(position, m_record.inner_size);
    return {};
}

Expected<void> FakeWindow::set_inner_size_impl(PhysicalSize size)
{
    TRY(request("set_inner_size", fmt::format("{}x{}", size.width, size.height)));
    place(m_record.position, size);
    return {};
}

Expected<void> FakeWindow::set_background_color_impl(RgbColor color)
{
    // Two hex digits per channel, so red 10, green 11, blue 12 is journaled as #0a0b0c.
    TRY(request(
        "set_background_color", fmt::format("#{:02x}{:02x}{:02x}", color.red, color.green, color.blue)));
    m_record.background = color;
    return {};
}

Expected<bool> FakeWindow::is_visible_impl() const
{
    return queried("is_visible", m_record.visible);
}

Expected<bool> FakeWindow::is_minimized_impl() const
{
    return queried("is_minimized", m_record.minimized);
}

Expected<bool> FakeWindow::is_maximized_impl() const
{
    return queried("is_maximized", m_record.maximized);
}

Expected<bool> FakeWindow::is_decorated_impl() const
{
    return queried("is_decorated", m_record.decorated);
}

Expected<bool> FakeWindow::is_fullscreen_impl() const
{
    return queried("is_fullscreen", m_record.fullscreen);
}

Expected<bool> FakeWindow::is_always_on_top_impl() const
{
    return queried("is_always_on_top", m_record.always_on_top);
}

Expected<PhysicalPosition> FakeWindow::outer_position_impl() const
{
    return queried("outer_position", m_record.position);
}

Expected<PhysicalSize> FakeWindow::inner_size_impl() const
{
    return queried("inner_size", m_record.inner_size);
}

// The frame counts only while the window is decorated; FakeDesktop builds a fake window's
// rectangle from this size.
Expected<PhysicalSize> FakeWindow::outer_size_impl() const
{
    TRY(query("outer_size"));
    if (!m_record.decorated)
        return m_record.inner_size;
    return PhysicalSize { m_record.inner_size.width + m_record.frame.width,
        m_record.inner_size.height + m_record.frame.height };
}

Expected<double> FakeWindow::scale_factor_impl() const
{
    return queried("scale_factor", m_record.scale_factor);
}

Expected<bool> FakeWindow::is_focused_impl() const
{
    return queried("is_focused", m_record.focused);
}

Expected<PhysicalPosition> FakeWindow::cursor_position_impl() const
{
    // The app's pointer is scaled by this window's factor, so two windows with different scales
    // report different positions: 101 at 1.5 is 151.5 and gives 152.
    auto [x, y] = m_app.pointer();
    auto scale = m_record.scale_factor;
    return queried("cursor_position",
        PhysicalPosition { static_cast<std::int32_t>(std::lround(x * scale)),
            static_cast<std::int32_t>(std::lround(y * scale)) });
}

Expected<NativeHandle> FakeWindow::native_handle_impl() const
{
    return queried("native_handle", m_handle);
}

Expected<std::vector<Monitor>> FakeWindow::available_monitors_impl() const
{
    return queried("available_monitors", m_app.monitors());
}

Expected<std::optional<Monitor>> FakeWindow::primary_monitor_impl() const
{
    return queried("primary_monitor", m_app.primary_monitor());
}

ListenerId FakeWindow::add_event_handler(WindowEventHandler handler)
{
    // Ids count up and are not reused after a removal, which fire() depends on when it looks
    // handlers up by id.
    auto id = m_next_listener++;
    m_handlers.emplace_back(id, std::move(handler));
    return id;
}

void FakeWindow::remove_event_handler(ListenerId id)
{
    // An unknown or already removed id does nothing.
    std::erase_if(m_handlers, [&](auto const& entry) { return entry.first == id; });
}

// The way in for FakeDesktop's positioning calls: it skips request(), so the window's own switches
// don't apply. A false show leaves visibility alone and never hides.
void FakeWindow::place_natively(PhysicalPosition position, PhysicalSize size, bool show)
{
    place(position, size);
    if (show)
        m_record.visible = true;
}

void FakeWindow::simulate_move(PhysicalPosition position)
{
    place(position, m_record.inner_size);
}

void FakeWindow::simulate_resize(PhysicalSize size)
{
    place(m_record.position, size);
}

// The flag changes before the focus does, so a Blurred handler sees the window minimized.
// Restoring doesn't give the focus back.
void FakeWindow::simulate_minimize(bool minimized)
{
    m_record.minimized = minimized;
    if (minimized)
        simulate_focus(false);
}

void FakeWindow::simulate_scale_factor(double scale)
{
    if (scale == m_record.scale_factor)
        return;
    // Only the factor changes: the inner size stays in physical pixels and is not rescaled.
    m_record.scale_factor = scale;
    fire({ .kind = WindowEventKind::ScaleFactorChanged, .scale_factor = scale });
}

void FakeWindow::simulate_focus(bool focused)
{
    // Repeating the current state fires nothing, so hiding a window that is already blurred gives
    // no second Blurred event.
    if (focused == m_record.focused)
        return;
    m_record.focused = focused;
    fire({ .kind = focused ? WindowEventKind::Focused : WindowEventKind::Blurred });
}

// Handlers answer through a pointer to a local variable, which works because fire() is
// synchronous; the pointer must not be kept after the handler returns. True means that no handler
// objected, also when there are none. The window itself is not closed here.
bool FakeWindow::simulate_close_request()
{
    bool prevented = false;
    fire({ .kind = WindowEventKind::CloseRequested, .prevent_close = &prevented });
    return !prevented;
}

void FakeWindow::destroyed()
{
    fire({ .kind = WindowEventKind::Destroyed });
}

void FakeWindow::fire(WindowEvent const& event)
{
    // A handler may add or remove handlers: call each one still registered, by id.
    std::vector<ListenerId> ids;
    for (auto const& entry : m_handlers)
        ids.push_back(entry.first);
    for (auto id : ids) {
        auto found = std::ranges::find_if(m_handlers, [&](auto const& entry) { return entry.first == id; });
        if (found == m_handlers.end())
            continue;
        // The copy keeps the handler alive while it runs, even if it removes itself or an added
        // handler makes the vector reallocate.
        auto handler = found->second;
        handler(event);
    }
}

// Shared by requests, native calls and simulated actions. Each value is stored before its event,
// so handlers read the new one, and an unchanged value fires nothing. Moved comes first, when the
// record still has the old size; if its handler resizes the window, the size asked for here is
// applied afterwards.
void FakeWindow::place(PhysicalPosition position, PhysicalSize size)
{
    if (position != m_record.position) {
        m_record.position = position;
        fire({ .kind = WindowEventKind::Moved, .position = position });
    }
    if (size != m_record.inner_size) {
        m_record.inner_size = size;
        fire({ .kind = WindowEventKind::Resized, .size = size });
    }
}

std::optional<Monitor> FakeWindow::monitor_of_window() const
{
    auto monitors = m_app.monitors();
    if (monitors.empty())
        return std::nullopt;
    // Widened to 64 bits so a window left of the origin works: x -1000 with width 800 has its
    // center at -600, where 32-bit unsigned arithmetic would wrap.
    auto center_x = std::int64_t(m_record.position.x) + m_record.inner_size.width / 2;
    auto center_y = std::int64_t(m_record.position.y) + m_record.inner_size.height / 2;
    for (auto const& monitor : monitors)
        if (contains(monitor.bounds, center_x, center_y))
            return monitor;
    // A center outside all monitors falls back to the first one. Only an empty monitor list gives
    // no result, and then maximizing sets the flag without moving the window.
    return monitors.front();
}

} // namespace palvo::shell::fake
