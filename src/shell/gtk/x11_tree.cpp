// The X window tree past GDK: what the desktop attachment reads that GDK keeps no
// call for. UI thread only (GDK's X connection). Each request is made under
// GDK's error trap and synchronised before the trap is popped, so an X error (a window
// that is gone) becomes an answer of none instead of ending the process.
#include "shell/gtk/x11_tree.h"

#include "base/c_ptr.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <array>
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

NativeHandle x11_desktop_window(std::function<bool(NativeHandle)> const& skip)
{
    auto* display = x_display();
    if (!display)
        return 0;
    auto clients
        = long_property(display, DefaultRootWindow(display), atom(display, "_NET_CLIENT_LIST"), XA_WINDOW);
    for (auto client : clients)
        if (!skip(client) && has_desktop_type(display, client))
            return client;
    return 0;
}

bool x11_stacked_below(NativeHandle lower, NativeHandle upper)
{
    auto* display = x_display();
    if (!display)
        return false;
    // Bottom to top.
    auto stacking = long_property(
        display, DefaultRootWindow(display), atom(display, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    auto low = std::ranges::find(stacking, lower);
    auto up = std::ranges::find(stacking, upper);
    return low != stacking.end() && up != stacking.end() && low < up;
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

bool x11_select_structure_events(NativeHandle handle)
{
    // The mask is this connection's own on the window, added to what it selects already:
    // the owner's selection is untouched.
    auto* display = x_display();
    if (!display || handle == 0)
        return false;
    XWindowAttributes attributes {};
    {
        ErrorTrap trap;
        auto status = XGetWindowAttributes(display, handle, &attributes);
        if (!trap.ok() || status == 0)
            return false;
    }
    return with_trap(
        [&](Display* d) { XSelectInput(d, handle, attributes.your_event_mask | StructureNotifyMask); });
}

namespace {

// A request to the window manager about one of its clients, as the root's client message.
bool ask_manager(NativeHandle handle, char const* type, std::array<long, 5> const& data)
{
    auto* display = x_display();
    if (!display || handle == 0)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = handle;
    event.xclient.message_type = atom(display, type);
    event.xclient.format = 32;
    std::ranges::copy(data, event.xclient.data.l);
    return with_trap([&](Display* d) {
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    });
}

// From a pager (2), whose requests a manager takes as the user's.
constexpr long from_pager = 2;

// Whether the window manager lists the hint in the root's _NET_SUPPORTED.
bool manager_supports(char const* hint)
{
    auto* screen = gdk_screen_get_default();
    return screen && GDK_IS_X11_SCREEN(screen)
        && gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string(hint));
}

} // namespace

bool x11_move_resize(NativeHandle handle, NativeRect bounds)
{
    // The window's own gravity; x, y, width and height given.
    constexpr long given = (1L << 8) | (1L << 9) | (1L << 10) | (1L << 11);
    return ask_manager(handle, "_NET_MOVERESIZE_WINDOW",
        { given | (from_pager << 12), bounds.left, bounds.top,
            static_cast<long>(std::max(std::int64_t(bounds.right) - bounds.left, std::int64_t(1))),
            static_cast<long>(std::max(std::int64_t(bounds.bottom) - bounds.top, std::int64_t(1))) });
}

bool x11_restack_above(NativeHandle handle, NativeHandle sibling)
{
    auto* display = x_display();
    if (!display || handle == 0)
        return false;
    if (manager_supports("_NET_RESTACK_WINDOW"))
        return ask_manager(
            handle, "_NET_RESTACK_WINDOW", { from_pager, static_cast<long>(sibling), Above, 0, 0 });
    // Without that request (marco) the window asks for its own stacking, the sibling named.
    // A manager that reads no sibling raises the window among those of its layer, the
    // sibling's too. It grants the request only to a client whose last user time is not older
    // than the active window's (the desktop, just clicked): the time is brought up to now.
    if (auto* window = gdk_x11_window_lookup_for_display(gdk_display_get_default(), handle))
        gdk_x11_window_set_user_time(window, gdk_x11_get_server_time(window));
    XWindowChanges changes {};
    changes.sibling = sibling;
    changes.stack_mode = Above;
    // Xlib sends it to the root for the manager where the window is framed, the sibling not its own.
    return with_trap([&](Display* d) {
        XReconfigureWMWindow(d, handle, DefaultScreen(d), CWSibling | CWStackMode, &changes);
    });
}

bool x11_activate(NativeHandle handle, std::uint32_t time)
{
    if (!manager_supports("_NET_ACTIVE_WINDOW"))
        return false;
    return ask_manager(handle, "_NET_ACTIVE_WINDOW", { from_pager, static_cast<long>(time), 0, 0, 0 });
}

} // namespace palvo::shell::gtk
