#pragma once

#include "shell/desktop.h"

#include <chrono>
#include <optional>

namespace palvo::shell::gtk {

// UI thread only. The X window tree past GDK, on GDK's own connection: the desktop
// window the window manager lists, parents, positions, and the moves of a window
// between the root and another window. Every request runs under an X error trap, so a
// window that is gone answers none or false. Without an X11 display nothing is found.

// The root window; 0 without an X11 display.
NativeHandle x11_root();
// The first window of the root's _NET_CLIENT_LIST whose _NET_WM_WINDOW_TYPE holds
// _NET_WM_WINDOW_TYPE_DESKTOP; 0 for none.
NativeHandle x11_desktop_window();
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
// Whether the window is mapped, or a window manager holds it (WM_STATE not withdrawn).
bool x11_mapped_or_managed(NativeHandle);
// Withdraws the window and waits, at most `limit`, until the window manager has let go
// of it: back on the root with its WM_STATE withdrawn or gone. False after the limit.
bool x11_withdraw(NativeHandle, std::chrono::milliseconds limit);
// Moves the window under `parent` at `position` in the parent's coordinates.
bool x11_reparent(NativeHandle, NativeHandle parent, NativePoint position);
bool x11_map(NativeHandle);
bool x11_unmap(NativeHandle);
// Gives the window the keyboard focus now; it falls back to the parent if the window goes.
bool x11_focus(NativeHandle);

} // namespace palvo::shell::gtk
