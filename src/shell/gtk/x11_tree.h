#pragma once

#include "shell/desktop.h"

#include <functional>
#include <optional>

namespace palvo::shell::gtk {

// UI thread only. The X window tree past GDK, on GDK's own connection: the desktop
// window the window manager lists, parents and positions. Every request runs under an
// X error trap, so a window that is gone answers none or false. Without an X11 display
// nothing is found.

// The first window of the root's _NET_CLIENT_LIST whose _NET_WM_WINDOW_TYPE holds
// _NET_WM_WINDOW_TYPE_DESKTOP, passing over those skip answers true for; 0 for none.
NativeHandle x11_desktop_window(std::function<bool(NativeHandle)> const& skip);
// Whether the window's _NET_WM_WINDOW_TYPE holds _NET_WM_WINDOW_TYPE_DESKTOP.
bool x11_is_desktop_window(NativeHandle);
// The X parent (a window manager's frame counts here); none when it cannot be read.
std::optional<NativeHandle> x11_parent(NativeHandle);
// A point of the window in root coordinates.
std::optional<NativePoint> x11_to_root(NativeHandle, NativePoint);
// The window's rectangle, border included, in root coordinates.
std::optional<NativeRect> x11_rect_on_root(NativeHandle);
// The width and height of the window's inside.
std::optional<NativeRect> x11_client_rect(NativeHandle);
// Asks the window manager to move and size the window in one request
// (_NET_MOVERESIZE_WINDOW), the outer bounds in root coordinates.
bool x11_move_resize(NativeHandle, NativeRect bounds);
// Whether both are in the root's _NET_CLIENT_LIST_STACKING, lower beneath upper.
bool x11_stacked_below(NativeHandle lower, NativeHandle upper);
// Asks the window manager to stack the window just above the sibling: with
// _NET_RESTACK_WINDOW where the manager supports it, else as the window's own configure
// request. The window is one of GDK's.
bool x11_restack_above(NativeHandle, NativeHandle sibling);
// Asks the window manager to activate the window as a pager does, the user's own request,
// with the X server time given; false when the manager takes no _NET_ACTIVE_WINDOW.
bool x11_activate(NativeHandle, std::uint32_t time);
// Selects the window's structure events (its destruction among them) on GDK's connection.
bool x11_select_structure_events(NativeHandle);

} // namespace palvo::shell::gtk
