// The desktop calls on X11: the desktop window is the one the window manager lists
// with the desktop type. Attaching keeps one of Palvo's windows a top-level the manager
// holds, in the arrangement a desktop's widgets have (typed a desktop window itself,
// just above the desktop and below the others, on every workspace, in no task list), so the desktop program
// may end or restart without taking it along; the desktop stands as its parent in these calls. Palvo's own
// windows are answered through GTK, other windows through X, and the display devices are read from RandR. UI
// thread only.
//
//   top-level --set_parent(desktop): recorded, its destruction watched, kept below-->  on the desktop
//   on the desktop --set_parent(none), or the desktop destroyed: a plain top-level-->  top-level
//
// The display devices come from the display cache: a drag lists the monitors on every
// pointer move, and RandR is asked again only after the display changed.
#include "shell/gtk/x11_desktop.h"

#include "shell/gtk/display_cache.h"
#include "shell/gtk/web_view_window.h"
#include "shell/gtk/x11_tree.h"

#include <optional>
#include <string>

namespace palvo::shell::gtk {

namespace {

std::string ascii_of(std::u16string const& text)
{
    std::string out;
    for (char16_t unit : text) {
        if (unit == 0)
            break;
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return out;
}

} // namespace

X11Desktop::X11Desktop(FindWindow find, DisplayCache& display, DesktopLost lost)
    : m_find(std::move(find))
    , m_display(display)
    , m_lost(std::move(lost))
    , m_destroy_watch([this](NativeHandle desktop) { on_desktop_destroyed(desktop); })
    , m_stacking_watch("_NET_CLIENT_LIST_STACKING", [this] { keep_above_desktops(); })
{ }

std::optional<NativeRect> X11Desktop::window_rect(NativeHandle handle)
{
    // A window of ours as GTK and the manager see it (its frame once mapped); another
    // application's window as X has it.
    if (auto* window = m_find(handle))
        return window->native_rect();
    return x11_rect_on_root(handle);
}

std::optional<NativeRect> X11Desktop::client_rect(NativeHandle handle)
{
    auto* window = m_find(handle);
    if (!window)
        return x11_client_rect(handle);
    auto size = window->client_size();
    return NativeRect { 0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height) };
}

std::optional<NativePoint> X11Desktop::client_to_screen(NativeHandle handle, NativePoint point)
{
    return x11_to_root(handle, point);
}

NativeHandle X11Desktop::find_window(std::string_view class_name)
{
    // The desktop a file manager draws is the one desktop window there is; a window of
    // ours on it has the desktop type too, and is none.
    if (class_name != "Progman")
        return 0;
    return x11_desktop_window([this](NativeHandle client) { return m_find(client) != nullptr; });
}

NativeHandle X11Desktop::find_window_ex(
    NativeHandle parent, NativeHandle child_after, std::string_view class_name)
{
    // The desktop window draws the icons itself: it is its own icon view, found once.
    if (class_name == "SHELLDLL_DefView" && child_after == 0 && x11_is_desktop_window(parent))
        return parent;
    return 0; // no worker windows
}

bool X11Desktop::send_message_timeout(
    NativeHandle, std::uint32_t, std::uint64_t, std::int64_t, std::uint32_t, std::uint32_t)
{
    return false; // nothing to ask of the desktop
}

std::uint64_t X11Desktop::window_style(NativeHandle handle)
{
    if (!m_find(handle))
        return 0;
    auto [style, added] = m_styles.try_emplace(handle, window_style_popup);
    return style->second;
}

std::uint64_t X11Desktop::set_window_style(NativeHandle handle, std::uint64_t style)
{
    auto previous = window_style(handle);
    if (m_find(handle))
        m_styles[handle] = style;
    return previous;
}

NativeHandle X11Desktop::parent(NativeHandle handle)
{
    // A manager's frame is no parent: only a desktop window is. A window of ours has the
    // desktop it was put on while that desktop lives; the destruction may not have been
    // read yet, so the desktop is asked.
    if (m_find(handle)) {
        auto found = m_desktops.find(handle);
        return found != m_desktops.end() && x11_is_desktop_window(found->second) ? found->second : 0;
    }
    auto parent = x11_parent(handle);
    return parent && x11_is_desktop_window(*parent) ? *parent : 0;
}

NativeHandle X11Desktop::set_parent(NativeHandle handle, NativeHandle parent)
{
    auto* window = m_find(handle);
    if (!window)
        return 0;
    auto previous = this->parent(handle);
    if (parent == 0) {
        m_desktops.erase(handle);
        window->set_on_desktop(false);
        return previous;
    }
    if (parent == previous)
        return previous;
    if (!x11_is_desktop_window(parent) || !m_destroy_watch.watch(parent))
        return 0;
    m_desktops[handle] = parent;
    window->set_on_desktop(true);
    // False only without an X11 display, where no desktop window was found either.
    (void)m_stacking_watch.start();
    keep_above_desktops();
    return previous;
}

// A desktop window is as low as a window of ours on it: the manager stacks the two
// among themselves, raises the desktop when it is clicked and maps a restarted one
// on top. Whenever the desktop comes above, the window is put back just over it.
void X11Desktop::keep_above_desktops()
{
    for (auto [handle, desktop] : m_desktops)
        if (x11_stacked_below(handle, desktop)) {
            // Unsent only without a display; a refused request is asked again at the next stacking change.
            (void)x11_restack_above(handle, desktop);
        }
}

void X11Desktop::on_desktop_destroyed(NativeHandle desktop)
{
    bool left = false;
    for (auto entry = m_desktops.begin(); entry != m_desktops.end();) {
        if (entry->second != desktop) {
            ++entry;
            continue;
        }
        if (auto* window = m_find(entry->first)) {
            window->set_on_desktop(false);
            left = true;
        }
        entry = m_desktops.erase(entry);
    }
    if (left && m_lost)
        m_lost();
}

bool X11Desktop::set_window_position(NativeHandle handle, NativeHandle insert_after, std::int32_t x,
    std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t flags)
{
    auto* window = m_find(handle);
    if (!window)
        return false;
    std::optional<PhysicalPosition> position;
    if (!(flags & position_no_move)) {
        // In the parent's client coordinates: on the screen, the desktop's origin added.
        NativePoint origin {};
        if (auto desktop = parent(handle)) {
            auto found = x11_to_root(desktop, { 0, 0 });
            if (!found)
                return false;
            origin = *found;
        }
        position = PhysicalPosition { x + origin.x, y + origin.y };
    }
    std::optional<PhysicalSize> size;
    if (!(flags & position_no_size))
        size = PhysicalSize { static_cast<std::uint32_t>(std::max(width, 1)),
            static_cast<std::uint32_t>(std::max(height, 1)) };
    bool raise = !(flags & position_no_z_order) && insert_after == insert_at_top;
    // Without activation either way: GTK maps it without the focus, and a frame change
    // needs nothing on X11.
    window->place_natively(position, size, raise, (flags & position_show_window) != 0);
    return true;
}

bool X11Desktop::show_window(NativeHandle handle, int)
{
    auto* window = m_find(handle);
    return window && window->show_without_focus();
}

NativeRegion X11Desktop::create_round_rect_region(std::int32_t left, std::int32_t top, std::int32_t right,
    std::int32_t bottom, std::int32_t ellipse_width, std::int32_t ellipse_height)
{
    auto region = m_next_region++;
    m_regions[region] = Region { { left, top, right, bottom }, ellipse_width, ellipse_height };
    return region;
}

bool X11Desktop::set_window_region(NativeHandle handle, NativeRegion region, bool)
{
    auto* window = m_find(handle);
    if (!window)
        return false;
    if (region == 0) {
        window->set_shape(std::nullopt, 0, 0);
        return true;
    }
    auto found = m_regions.find(region);
    if (found == m_regions.end())
        return false;
    window->set_shape(found->second.rect, found->second.ellipse_width, found->second.ellipse_height);
    m_regions.erase(found); // the window's now
    return true;
}

bool X11Desktop::delete_object(NativeRegion region)
{
    return m_regions.erase(region) > 0;
}

std::optional<DisplayDevice> X11Desktop::enum_display_devices(
    std::u16string const& device_name, std::uint32_t index, std::uint32_t)
{
    // One device per output: index 1 ends the enumeration.
    if (index != 0)
        return std::nullopt;
    return m_display.output_device(ascii_of(device_name));
}

} // namespace palvo::shell::gtk
