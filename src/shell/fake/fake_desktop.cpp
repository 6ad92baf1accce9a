// The fake desktop: a model of native windows that the tests lay out (a desktop
// window, any number of its siblings, children with classes) beside the fake
// windows, whose rectangles are their records. Every call is journaled and has its
// failure switch, so a test can fail any one step of a sequence.
#include "shell/fake/fake_desktop.h"

#include "shell/fake/fake_app.h"

#include <fmt/format.h>

#include <algorithm>

namespace palvo::shell::fake {

namespace {

std::string utf8_of(std::u16string const& text)
{
    std::string out;
    for (char16_t unit : text)
        out += unit < 0x80 ? std::string(1, static_cast<char>(unit))
                           : fmt::format("\\u{:04x}", unsigned(unit));
    return out;
}

// A fake window's rectangle is worked out from its record at each call: position 100,50 with an
// outer size of 800x600 gives 100,50,900,650. When the outer size query fails, the inner size
// stands in and the frame is left out.
NativeRect rect_of(FakeWindow const& window)
{
    auto const& record = window.record();
    auto size = window.outer_size().value_or(record.inner_size);
    return { record.position.x, record.position.y, static_cast<std::int32_t>(record.position.x + size.width),
        static_cast<std::int32_t>(record.position.y + size.height) };
}

} // namespace

FakeDesktop::FakeDesktop(FakeApp& app)
    : m_app(app)
{ }

// Setup for tests, so it is neither journaled nor able to fail. The parent handle is stored
// unchecked. The handle goes into the map and the order list together, which the searches rely on.
NativeHandle FakeDesktop::add_window(std::string class_name, NativeHandle parent, NativeRect rect)
{
    auto handle = m_next_handle++;
    m_windows[handle] = NativeWindowRecord {
        .class_name = std::move(class_name), .parent = parent, .style = 0, .rect = rect, .region = 0
    };
    m_order.push_back(handle);
    return handle;
}

// Draws from the same counter as add_window, so a fake window and a model window can't share a
// handle. The rectangle stays empty here; style, parent and region are the parts of this entry
// that the calls below use.
NativeHandle FakeDesktop::add_fake_window()
{
    auto handle = m_next_handle++;
    m_windows[handle] = NativeWindowRecord {
        .class_name = {}, .parent = 0, .style = window_style_popup, .rect = {}, .region = 0
    };
    m_order.push_back(handle);
    return handle;
}

// Null for an unknown handle. The pointer stays valid while more windows are added, since a
// std::map doesn't move its elements.
NativeWindowRecord const* FakeDesktop::record(NativeHandle handle) const
{
    auto found = m_windows.find(handle);
    return found == m_windows.end() ? nullptr : &found->second;
}

NativeWindowRecord* FakeDesktop::find(NativeHandle handle)
{
    auto found = m_windows.find(handle);
    return found == m_windows.end() ? nullptr : &found->second;
}

// Sets the style directly, past the journal and the switches; an unknown handle is ignored. The
// journaled way is set_window_style.
void FakeDesktop::set_style(NativeHandle handle, std::uint64_t style)
{
    if (auto* window = find(handle))
        window->style = style;
}

// Replaces whatever the name had before, including its failing index. The name must be given
// without a trailing NUL, because the lookup cuts its own name at the first one.
void FakeDesktop::set_display_devices(
    std::u16string name, std::vector<DisplayDevice> devices, std::optional<std::uint32_t> failing_index)
{
    m_devices[std::move(name)] = Devices { std::move(devices), failing_index };
}

// The switch carries the call's name alone while the journal entry adds the arguments: window_rect
// on the first handle is journaled as "desktop.window_rect 0x100" but fails through
// "desktop.window_rect". Callers run this before they touch the model, so a failed call changes
// nothing.
bool FakeDesktop::failed(std::string_view call, std::string arguments)
{
    auto name = fmt::format("desktop.{}", call);
    auto entry = arguments.empty() ? name : fmt::format("{} {}", name, arguments);
    return !m_app.record_call(std::move(entry), { name });
}

std::optional<NativeRect> FakeDesktop::window_rect(NativeHandle handle)
{
    if (failed("window_rect", fmt::format("{:#x}", handle)))
        return std::nullopt;
    // The fake window has to be tried first: its handle is in m_windows too, but the rectangle
    // there is never filled in.
    if (auto* window = m_app.fake_window_by_handle(handle))
        return rect_of(*window);
    if (auto* window = find(handle))
        return window->rect;
    return std::nullopt;
}

std::optional<NativeRect> FakeDesktop::client_rect(NativeHandle handle)
{
    if (failed("client_rect", fmt::format("{:#x}", handle)))
        return std::nullopt;
    // Client coordinates start at 0,0, so only the size matters. A fake window gives its inner
    // size, without the frame.
    if (auto* window = m_app.fake_window_by_handle(handle)) {
        auto size = window->record().inner_size;
        return NativeRect { 0, 0, static_cast<std::int32_t>(size.width),
            static_cast<std::int32_t>(size.height) };
    }
    // A model window has no frame, so its client area is the whole rectangle: 10,20,110,70 becomes
    // 0,0,100,50.
    if (auto* window = find(handle))
        return NativeRect { 0, 0, window->rect.right - window->rect.left,
            window->rect.bottom - window->rect.top };
    return std::nullopt;
}

std::optional<NativePoint> FakeDesktop::client_to_screen(NativeHandle handle, NativePoint point)
{
    if (failed("client_to_screen", fmt::format("{:#x} {},{}", handle, point.x, point.y)))
        return std::nullopt;
    // The client origin is taken to be the top left corner of the window's rectangle, with no
    // offset for a frame: point 5,6 in a window at 100,50 gives 105,56.
    std::optional<NativeRect> rect;
    if (auto* window = m_app.fake_window_by_handle(handle))
        rect = rect_of(*window);
    else if (auto* window = find(handle))
        rect = window->rect;
    if (!rect)
        return std::nullopt;
    return NativePoint { rect->left + point.x, rect->top + point.y };
}

NativeHandle FakeDesktop::find_window(std::string_view class_name)
{
    if (failed("find_window", std::string(class_name)))
        return 0;
    // Only top-level windows match, and the oldest wins. Indexing the map adds no entry here,
    // because every handle in m_order was put in the map as well.
    for (auto handle : m_order)
        if (m_windows[handle].parent == 0 && m_windows[handle].class_name == class_name)
            return handle;
    return 0;
}

NativeHandle FakeDesktop::find_window_ex(
    NativeHandle parent, NativeHandle child_after, std::string_view class_name)
{
    if (failed("find_window_ex", fmt::format("{:#x} {:#x} {}", parent, child_after, class_name)))
        return 0;
    // A child_after of 0 starts at the oldest window; otherwise the search starts just past that
    // handle, and an unknown handle ends it. Passing each result back in as child_after walks
    // through all matches. Reparenting doesn't alter this order, so a window keeps its place by
    // age.
    auto start = m_order.begin();
    if (child_after != 0) {
        start = std::ranges::find(m_order, child_after);
        if (start == m_order.end())
            return 0;
        ++start;
    }
    for (auto it = start; it != m_order.end(); ++it)
        if (m_windows[*it].parent == parent && m_windows[*it].class_name == class_name)
            return *it;
    return 0;
}

bool FakeDesktop::send_message_timeout(NativeHandle handle, std::uint32_t message, std::uint64_t wparam,
    std::int64_t lparam, std::uint32_t flags, std::uint32_t timeout_ms)
{
    // Nothing is delivered and no window reacts. The answer is true when the switch is off and the
    // handle exists, for fake and model windows alike; the other arguments only reach the journal.
    return !failed("send_message_timeout",
               fmt::format("{:#x} {:#06x} {} {} {} {}", handle, message, wparam, lparam, flags, timeout_ms))
        && find(handle);
}

// An answer of 0 can mean a failed call, an unknown handle or a style that really is 0.
std::uint64_t FakeDesktop::window_style(NativeHandle handle)
{
    if (failed("window_style", fmt::format("{:#x}", handle)))
        return 0;
    auto* window = find(handle);
    return window ? window->style : 0;
}

std::uint64_t FakeDesktop::set_window_style(NativeHandle handle, std::uint64_t style)
{
    if (failed("set_window_style", fmt::format("{:#x} {:#x}", handle, style)))
        return 0;
    auto* window = find(handle);
    if (!window)
        return 0;
    // Returns the style from before the change, so a first call on a window whose style is 0 also
    // answers 0.
    return std::exchange(window->style, style);
}

NativeHandle FakeDesktop::parent(NativeHandle handle)
{
    if (failed("parent", fmt::format("{:#x}", handle)))
        return 0;
    auto* window = find(handle);
    return window ? window->parent : 0;
}

NativeHandle FakeDesktop::set_parent(NativeHandle handle, NativeHandle parent)
{
    if (failed("set_parent", fmt::format("{:#x} {:#x}", handle, parent)))
        return 0;
    auto* window = find(handle);
    // Parent 0 makes the window top-level; any other parent must exist in the model, or nothing
    // changes.
    if (!window || (parent != 0 && !find(parent)))
        return 0;
    // Tested after the handles, so an ignored call still answers 0 for a bad handle. Otherwise it
    // returns the current parent, just as a working call would, and only a later parent() shows
    // that nothing moved.
    if (!m_app.check_switches({ "desktop.set_parent ignored" }))
        return window->parent;
    return std::exchange(window->parent, parent);
}

// Moves fake windows only; a model window answers false because it has no FakeWindow. The second
// switch name includes the flags, so a test can fail one call of a sequence: flags 0x3 are matched
// by "desktop.set_window_position 0x03". The insert_after handle is journaled and has no other
// effect.
bool FakeDesktop::set_window_position(NativeHandle handle, NativeHandle insert_after, std::int32_t x,
    std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t flags)
{
    if (failed("set_window_position",
            fmt::format("{:#x} {:#x} {},{} {}x{} {:#04x}", handle, insert_after, x, y, width, height, flags))
        || !m_app.check_switches({ fmt::format("desktop.set_window_position {:#04x}", flags) }))
        return false;
    auto* window = m_app.fake_window_by_handle(handle);
    auto* native = find(handle);
    if (!window || !native)
        return false;
    auto position = window->record().position;
    if (!(flags & position_no_move)) {
        // A child's position is in its parent's client coordinates.
        auto origin
            = native->parent != 0 && find(native->parent) ? find(native->parent)->rect : NativeRect {};
        // The record keeps screen coordinates, so the parent's corner is added: 10,20 inside a
        // parent at 100,50 is stored as 110,70. Without a parent the origin is 0,0.
        position = { origin.left + x, origin.top + y };
    }
    auto size = window->record().inner_size;
    // Negative sizes are clamped to 0 before the cast, which would otherwise turn -1 into
    // 4294967295.
    if (!(flags & position_no_size))
        size = { static_cast<std::uint32_t>(std::max(width, 0)),
            static_cast<std::uint32_t>(std::max(height, 0)) };
    window->place_natively(position, size, (flags & position_show_window) != 0);
    return true;
}

bool FakeDesktop::show_window(NativeHandle handle, int command)
{
    if (failed("show_window", fmt::format("{:#x} {}", handle, command)))
        return false;
    auto* window = m_app.fake_window_by_handle(handle);
    if (!window)
        return false;
    // Read before the window is shown, since the answer is the earlier visibility. Position and
    // size are passed back unchanged, so no move or resize event fires.
    bool was_visible = window->record().visible;
    window->place_natively(window->record().position, window->record().inner_size, true);
    return was_visible;
}

NativeRegion FakeDesktop::create_round_rect_region(std::int32_t left, std::int32_t top, std::int32_t right,
    std::int32_t bottom, std::int32_t ellipse_width, std::int32_t ellipse_height)
{
    if (failed("create_round_rect_region",
            fmt::format("{},{} {},{} {}x{}", left, top, right, bottom, ellipse_width, ellipse_height)))
        return 0;
    // Region numbers start at 1, which leaves 0 free to mean failure here and "no region" in
    // set_window_region.
    auto region = m_next_region++;
    m_regions[region] = RegionRecord { { left, top, right, bottom }, ellipse_width, ellipse_height, false };
    return region;
}

bool FakeDesktop::set_window_region(NativeHandle handle, NativeRegion region, bool redraw)
{
    if (failed("set_window_region", fmt::format("{:#x} {} {}", handle, region, redraw)))
        return false;
    auto* window = find(handle);
    // Region 0 takes the window's region away; any other must have come from
    // create_round_rect_region.
    if (!window || (region != 0 && !m_regions.contains(region)))
        return false;
    window->region = region;
    return true;
}

bool FakeDesktop::delete_object(NativeRegion region)
{
    if (failed("delete_object", fmt::format("{}", region)))
        return false;
    auto found = m_regions.find(region);
    if (found == m_regions.end() || found->second.deleted)
        return false;
    // The record is marked and kept, so a test can still find it through regions(). Deleting the
    // same region twice fails the second time.
    found->second.deleted = true;
    return true;
}

std::optional<DisplayDevice> FakeDesktop::enum_display_devices(
    std::u16string const& device_name, std::uint32_t index, std::uint32_t flags)
{
    if (failed("enum_display_devices", fmt::format("{} {} {}", utf8_of(device_name), index, flags)))
        return std::nullopt;
    // The name arrives NUL-terminated, as the platform takes it.
    auto name = std::u16string(device_name.c_str());
    auto found = m_devices.find(name);
    if (found == m_devices.end())
        return std::nullopt;
    auto const& [devices, failing_index] = found->second;
    // Three devices with a failing index of 1 give the device at 0 and nothing at 1 or 2. Without
    // a failing index the enumeration ends after the last device.
    if ((failing_index && index >= *failing_index) || index >= devices.size())
        return std::nullopt;
    return devices[index];
}

} // namespace palvo::shell::fake
