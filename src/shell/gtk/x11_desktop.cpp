// The desktop calls on X11: the desktop window is the one the window manager lists
// with the desktop type, and attaching re-parents one of Palvo's windows into it.
// Palvo's own top-level windows are answered through GTK, children of the desktop
// and other windows through X, and the display devices are read from RandR. UI
// thread only.
//
//   top-level (managed)  --set_parent(desktop): withdraw, wait for the manager,
//                           re-parent at the same screen place, map-->  child of the desktop
//   child of the desktop --set_parent(none): re-parent to the root at the same place,
//                           map (the manager takes it again)-->         top-level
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

X11Desktop::X11Desktop(FindWindow find, DisplayCache& display)
    : m_find(std::move(find))
    , m_display(display)
{ }

std::optional<NativeRect> X11Desktop::window_rect(NativeHandle handle)
{
    // A top-level of ours as GTK and the manager see it (its frame once mapped); a
    // child of the desktop, or another application's window, as X has it.
    auto* window = m_find(handle);
    if (window && !window->has_foreign_parent())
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
    // The desktop a file manager draws is the one desktop window there is.
    return class_name == "Progman" ? x11_desktop_window() : 0;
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
    // A manager's frame is no parent: only a desktop window is. A top-level of ours that
    // set_parent never put into the desktop sits under the root or its manager's frame,
    // so it has none, and X need not be asked on every move of a drag.
    if (auto* window = m_find(handle); window && !window->has_foreign_parent())
        return 0;
    auto parent = x11_parent(handle);
    return parent && x11_is_desktop_window(*parent) ? *parent : 0;
}

NativeHandle X11Desktop::set_parent(NativeHandle handle, NativeHandle parent)
{
    auto* window = m_find(handle);
    if (!window)
        return 0;
    auto previous = this->parent(handle);
    if (parent == previous)
        return previous;
    if (parent == 0)
        return to_root(*window, handle, previous);
    if (!x11_is_desktop_window(parent))
        return 0;
    return into_desktop(*window, handle, parent, previous);
}

NativeHandle X11Desktop::to_root(WebViewWindow& window, NativeHandle handle, NativeHandle previous)
{
    auto origin = x11_to_root(handle, { 0, 0 });
    // Unmapped while still a child, so that the one map below reaches the manager.
    if (!origin || !x11_unmap(handle) || !x11_reparent(handle, x11_root(), *origin))
        return 0;
    window.set_foreign_parent(false);
    if (window.is_visible().value_or(false))
        (void)x11_map(handle);
    return previous;
}

NativeHandle X11Desktop::into_desktop(
    WebViewWindow& window, NativeHandle handle, NativeHandle desktop, NativeHandle previous)
{
    // Where the window is now: on the screen once mapped, else where GTK will show it.
    auto origin = x11_mapped_or_managed(handle) ? x11_to_root(handle, { 0, 0 }) : std::nullopt;
    if (!origin) {
        auto rect = window.native_rect();
        if (!rect)
            return 0;
        origin = NativePoint { rect->left, rect->top };
    }
    auto desktop_origin = x11_to_root(desktop, { 0, 0 });
    if (!desktop_origin)
        return 0;
    // A managed window re-parented at once stays unmapped under some managers: the
    // manager lets go of it first.
    if (previous == 0 && x11_mapped_or_managed(handle) && !x11_withdraw(handle, release_limit)) {
        (void)x11_map(handle); // back to the manager, as it was
        return 0;
    }
    if (previous != 0)
        (void)x11_unmap(handle);
    if (!x11_reparent(handle, desktop, { origin->x - desktop_origin->x, origin->y - desktop_origin->y }))
        return 0;
    window.set_foreign_parent(true);
    // No manager sees a child's map: the window takes no focus.
    if (window.is_visible().value_or(false))
        (void)x11_map(handle);
    return previous;
}

bool X11Desktop::set_window_position(NativeHandle handle, NativeHandle insert_after, std::int32_t x,
    std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t flags)
{
    auto* window = m_find(handle);
    if (!window)
        return false;
    std::optional<PhysicalPosition> position;
    if (!(flags & position_no_move))
        position = PhysicalPosition { x, y };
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
