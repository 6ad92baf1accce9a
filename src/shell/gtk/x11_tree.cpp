// The X window tree past GDK: what the desktop attachment reads and changes that GDK
// keeps no call for. UI thread only (GDK's X connection). Each request is made under
// GDK's error trap and synchronised before the trap is popped, so an X error (a window
// that is gone) becomes an answer of none instead of ending the process.
#include "shell/gtk/x11_tree.h"

#include "base/c_ptr.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <glib.h>

#include <algorithm>
#include <vector>

namespace palvo::shell::gtk {

namespace {

using XDataPtr = CPtr<unsigned char, &XFree>;
using XWindowsPtr = CPtr<::Window, &XFree>;

Display* x_display()
{
    auto* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return gdk_x11_display_get_xdisplay(display);
}

// GDK's error trap for the scope; ok() syncs and tells whether no request failed.
class ErrorTrap {
public:
    ErrorTrap()
        : m_display(gdk_display_get_default())
    {
        gdk_x11_display_error_trap_push(m_display);
    }
    ~ErrorTrap()
    {
        if (!m_popped)
            gdk_x11_display_error_trap_pop_ignored(m_display);
    }
    ErrorTrap(ErrorTrap const&) = delete;
    ErrorTrap& operator=(ErrorTrap const&) = delete;

    bool ok()
    {
        m_popped = true;
        return gdk_x11_display_error_trap_pop(m_display) == 0;
    }

private:
    GdkDisplay* m_display;
    bool m_popped { false };
};

Atom atom(Display* display, char const* name)
{
    return XInternAtom(display, name, False);
}

// A 32-bit property's items, as longs (Xlib's format-32 layout).
std::vector<unsigned long> long_property(Display* display, ::Window window, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    ErrorTrap trap;
    auto status = XGetWindowProperty(
        display, window, property, 0, 4096, False, type, &actual, &format, &items, &after, &raw);
    XDataPtr data { raw };
    if (!trap.ok() || status != Success || !data || format != 32 || actual != type)
        return {};
    auto const* values = reinterpret_cast<unsigned long const*>(data.get());
    return { values, values + items };
}

bool has_desktop_type(Display* display, ::Window window)
{
    auto types = long_property(display, window, atom(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM);
    auto desktop = atom(display, "_NET_WM_WINDOW_TYPE_DESKTOP");
    return std::ranges::find(types, desktop) != types.end();
}

// Withdrawn, or no WM_STATE at all: no window manager holds the window.
bool released_by_manager(Display* display, ::Window window)
{
    auto wm_state = atom(display, "WM_STATE");
    auto state = long_property(display, window, wm_state, wm_state);
    return state.empty() || state.front() == WithdrawnState;
}

bool with_trap(auto&& request)
{
    auto* display = x_display();
    if (!display)
        return false;
    ErrorTrap trap;
    request(display);
    XSync(display, False);
    return trap.ok();
}

} // namespace

NativeHandle x11_root()
{
    auto* display = x_display();
    return display ? DefaultRootWindow(display) : 0;
}

NativeHandle x11_desktop_window()
{
    auto* display = x_display();
    if (!display)
        return 0;
    auto clients
        = long_property(display, DefaultRootWindow(display), atom(display, "_NET_CLIENT_LIST"), XA_WINDOW);
    for (auto client : clients)
        if (has_desktop_type(display, client))
            return client;
    return 0;
}

bool x11_is_desktop_window(NativeHandle handle)
{
    auto* display = x_display();
    return display && handle != 0 && has_desktop_type(display, handle);
}

std::optional<NativeHandle> x11_parent(NativeHandle handle)
{
    auto* display = x_display();
    if (!display || handle == 0)
        return std::nullopt;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ErrorTrap trap;
    auto status = XQueryTree(display, handle, &root, &parent, &children, &count);
    XWindowsPtr owned { children };
    if (!trap.ok() || status == 0)
        return std::nullopt;
    return parent;
}

std::optional<NativePoint> x11_to_root(NativeHandle handle, NativePoint point)
{
    auto* display = x_display();
    if (!display || handle == 0)
        return std::nullopt;
    int x = 0;
    int y = 0;
    ::Window child = 0;
    ErrorTrap trap;
    auto same_screen = XTranslateCoordinates(
        display, handle, DefaultRootWindow(display), point.x, point.y, &x, &y, &child);
    if (!trap.ok() || !same_screen)
        return std::nullopt;
    return NativePoint { x, y };
}

namespace {

struct Geometry {
    int x;
    int y;
    unsigned int width;
    unsigned int height;
    unsigned int border;
};

std::optional<Geometry> geometry(NativeHandle handle)
{
    auto* display = x_display();
    if (!display || handle == 0)
        return std::nullopt;
    ::Window root = 0;
    Geometry g {};
    unsigned int depth = 0;
    ErrorTrap trap;
    auto status = XGetGeometry(display, handle, &root, &g.x, &g.y, &g.width, &g.height, &g.border, &depth);
    if (!trap.ok() || status == 0)
        return std::nullopt;
    return g;
}

} // namespace

std::optional<NativeRect> x11_rect_on_root(NativeHandle handle)
{
    auto g = geometry(handle);
    if (!g)
        return std::nullopt;
    // The origin is inside the border; the rectangle holds the border too.
    auto inside = x11_to_root(handle, { 0, 0 });
    if (!inside)
        return std::nullopt;
    auto border = static_cast<std::int32_t>(g->border);
    return NativeRect { inside->x - border, inside->y - border,
        inside->x + static_cast<std::int32_t>(g->width) + border,
        inside->y + static_cast<std::int32_t>(g->height) + border };
}

std::optional<NativeRect> x11_client_rect(NativeHandle handle)
{
    auto g = geometry(handle);
    if (!g)
        return std::nullopt;
    return NativeRect { 0, 0, static_cast<std::int32_t>(g->width), static_cast<std::int32_t>(g->height) };
}

bool x11_mapped_or_managed(NativeHandle handle)
{
    auto* display = x_display();
    if (!display || handle == 0)
        return false;
    XWindowAttributes attributes {};
    ErrorTrap trap;
    auto status = XGetWindowAttributes(display, handle, &attributes);
    if (!trap.ok() || status == 0)
        return false;
    return attributes.map_state != IsUnmapped || !released_by_manager(display, handle);
}

bool x11_withdraw(NativeHandle handle, std::chrono::milliseconds limit)
{
    auto* display = x_display();
    if (!display)
        return false;
    auto root = DefaultRootWindow(display);
    if (!with_trap([&](Display* d) { XWithdrawWindow(d, handle, DefaultScreen(d)); }))
        return false;
    // The manager answers the synthetic unmap by re-parenting the window to the root
    // and marking it withdrawn; without a manager both hold at once.
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto parent = x11_parent(handle);
        if (!parent)
            return false;
        if (*parent == root && released_by_manager(display, handle))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        g_usleep(5000);
    }
}

bool x11_reparent(NativeHandle handle, NativeHandle parent, NativePoint position)
{
    return with_trap([&](Display* d) { XReparentWindow(d, handle, parent, position.x, position.y); });
}

bool x11_map(NativeHandle handle)
{
    return with_trap([&](Display* d) { XMapWindow(d, handle); });
}

bool x11_unmap(NativeHandle handle)
{
    return with_trap([&](Display* d) { XUnmapWindow(d, handle); });
}

bool x11_focus(NativeHandle handle)
{
    // The current time, not the click's: a manager that focuses the desktop for the
    // same click must not win over it.
    return with_trap([&](Display* d) { XSetInputFocus(d, handle, RevertToParent, CurrentTime); });
}

} // namespace palvo::shell::gtk
