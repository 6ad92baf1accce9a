#!/usr/bin/python3
# A stand-in desktop for the end-to-end tests, as a file manager draws one: a window
# of the desktop type covering the screen, with a plain background. It listens for
# the substructure events of its children and prints one line per event, flushed at
# once: "ready <id>" when it is up, "in <child>" when a window is re-parented into it,
# "away <child>" when one is re-parented out of it, "map <child>", "unmap <child>",
# "destroy <child>" (a child still inside when its program ended). Ids are hex.
# Runs until it is ended. With "shape <id> <x>,<y>...", it prints instead, per point,
# 1 when the window's bounding shape holds it, else 0, and ends. With "compositor", it
# stands in for a compositing manager instead: it owns the _NET_WM_CM_S<screen>
# selection (and composites nothing), prints "ready <id>" and runs until it is ended.
import sys

from Xlib import X, display
from Xlib.ext import shape


def say(*words):
    print(*words, flush=True)


def run_desktop():
    d = display.Display()
    screen = d.screen()
    root = screen.root
    window = root.create_window(
        0, 0, screen.width_in_pixels, screen.height_in_pixels, 0, screen.root_depth,
        X.InputOutput, X.CopyFromParent, background_pixel=0x2E5E8C,
        event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask,
    )
    window.set_wm_name("Stand-in desktop")
    window.change_property(
        d.intern_atom("_NET_WM_WINDOW_TYPE"), d.intern_atom("ATOM"), 32,
        [d.intern_atom("_NET_WM_WINDOW_TYPE_DESKTOP")],
    )
    window.map()
    d.sync()
    ready = False
    while True:
        event = d.next_event()
        if event.type == X.MapNotify and event.window == window and not ready:
            ready = True
            say("ready", hex(window.id))
        elif event.type == X.ReparentNotify and event.window != window:
            say("in" if event.parent == window else "away", hex(event.window.id))
        elif event.type == X.MapNotify and event.window != window:
            say("map", hex(event.window.id))
        elif event.type == X.UnmapNotify and event.window != window:
            say("unmap", hex(event.window.id))
        elif event.type == X.DestroyNotify and event.window != window:
            say("destroy", hex(event.window.id))


def print_shape(window_id, points):
    d = display.Display()
    window = d.create_resource_object("window", int(window_id, 16))
    rectangles = window.shape_get_rectangles(shape.SK.Bounding).rectangles
    for point in points:
        x, y = (int(part) for part in point.split(","))
        inside = any(r.x <= x < r.x + r.width and r.y <= y < r.y + r.height for r in rectangles)
        say(1 if inside else 0)


def run_compositor():
    d = display.Display()
    screen = d.screen()
    window = screen.root.create_window(-1, -1, 1, 1, 0, screen.root_depth, X.InputOutput)
    selection = d.intern_atom("_NET_WM_CM_S%d" % d.get_default_screen())
    window.set_selection_owner(selection, X.CurrentTime)
    d.sync()
    if d.get_selection_owner(selection) != window:
        sys.exit("another compositing manager runs")
    say("ready", hex(window.id))
    while True:
        d.next_event()


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "shape":
        print_shape(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) > 1 and sys.argv[1] == "compositor":
        run_compositor()
    else:
        run_desktop()
