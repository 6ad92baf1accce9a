// Runs the real GTK shell beside a stand-in desktop (a window of the desktop type,
// away from the screen's corner so that parent and screen coordinates differ) and
// walks a window through the desktop attachment as easy mode does it: found desktop,
// attached at the same screen place with the desktop as its parent and a rounded
// shape, attached twice, moved and sized inside the desktop without GTK undoing it,
// and detached into a managed top-level again. Every answer is checked against the X
// server itself. Exit status 0 when every step holds; run under Xvfb with openbox
// (with_openbox.sh), which lists the desktop window.
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/run_app.h"
#include "shell/gtk/web_view_window.h"
#include "shell/window.h"
#include "windows/desktop_attachment.h"

#include "scenario.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using palvo::Expected;
using namespace palvo::shell;
using palvo::testing::Scenario;
using palvo::testing::Step;

Display* x_display()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

::Window x_parent(::Window window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x_display(), window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

// The children of the window, bottom first.
std::vector<::Window> x_children(::Window window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x_display(), window, &root, &parent, &children, &count))
        return {};
    std::vector<::Window> out(children, children + count);
    if (children)
        XFree(children);
    return out;
}

NativePoint x_origin(::Window window)
{
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(x_display(), window, DefaultRootWindow(x_display()), 0, 0, &x, &y, &child);
    return { x, y };
}

bool x_viewable(::Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(x_display(), window, &attributes) && attributes.map_state == IsViewable;
}

std::pair<int, int> x_size(::Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes(x_display(), window, &attributes);
    return { attributes.width, attributes.height };
}

// WM_STATE's state: 1 normal, 0 withdrawn; none without the property.
std::optional<long> wm_state(::Window window)
{
    Atom wm_state = XInternAtom(x_display(), "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(
            x_display(), window, wm_state, 0, 2, False, wm_state, &type, &format, &items, &after, &data)
            != Success
        || !data)
        return std::nullopt;
    long state = items > 0 ? reinterpret_cast<long*>(data)[0] : 0;
    XFree(data);
    return state;
}

bool in_client_list(::Window window)
{
    Atom list = XInternAtom(x_display(), "_NET_CLIENT_LIST", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x_display(), DefaultRootWindow(x_display()), list, 0, 4096, False, XA_WINDOW,
            &type, &format, &items, &after, &data)
            != Success
        || !data)
        return false;
    auto* windows = reinterpret_cast<unsigned long*>(data);
    bool found = std::find(windows, windows + items, window) != windows + items;
    XFree(data);
    return found;
}

// Whether the bounding shape holds the point; a window without a shape holds all of itself.
bool shape_holds(::Window window, int x, int y)
{
    int count = 0;
    int ordering = 0;
    auto* rects = XShapeGetRectangles(x_display(), window, ShapeBounding, &count, &ordering);
    bool holds = false;
    for (int i = 0; i < count; ++i)
        holds = holds
            || (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y
                && y < rects[i].y + rects[i].height);
    if (rects)
        XFree(rects);
    return holds;
}

bool shaped(::Window window)
{
    Bool bounding = False;
    Bool clip = False;
    int values[8] {};
    unsigned int sizes[4] {};
    XShapeQueryExtents(x_display(), window, &bounding, &values[0], &values[1], &sizes[0], &sizes[1], &clip,
        &values[2], &values[3], &sizes[2], &sizes[3]);
    return bounding;
}

WindowDefinition easy_definition()
{
    WindowDefinition d;
    d.label = "easy";
    d.title = "Desktop smoke";
    d.url = "index.html";
    d.width = 360;
    d.height = 640;
    d.visible = false;
    d.decorations = false;
    d.transparent = true;
    d.skip_taskbar = true;
    d.resizable = false;
    d.focus = false;
    return d;
}

WindowDefinition main_definition()
{
    WindowDefinition d;
    d.label = "main";
    d.title = "Desktop smoke main";
    d.url = "index.html";
    return d;
}

GtkWidget* make_stand_in_desktop()
{
    auto* desktop = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_type_hint(GTK_WINDOW(desktop), GDK_WINDOW_TYPE_HINT_DESKTOP);
    gtk_window_set_title(GTK_WINDOW(desktop), "Stand-in desktop");
    gtk_window_set_decorated(GTK_WINDOW(desktop), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(desktop), 1000, 700);
    gtk_window_move(GTK_WINDOW(desktop), 100, 50);
    gtk_widget_show(desktop);
    return desktop;
}

} // namespace

int main()
{
    std::unique_ptr<Scenario> scenario;
    GtkWidget* stand_in = nullptr;
    ::Window desktop = 0;
    NativeHandle easy = 0;
    NativeHandle main_handle = 0;
    NativePoint before {};
    NativeHandle first_answer = 1;
    palvo::shell::Window* window = nullptr;
    Expected<void> attached;
    Desktop* calls = nullptr;
    auto origin = [&] { return x_origin(desktop); };

    AppConfig config;
    config.identity = { "Smoke", "smoke", "1.2.3", "ca.brenic.palvo.smoke" };
    config.windows = { main_definition() };
    config.assets = [](std::string_view) {
        AssetResponse response;
        response.content_type = "text/html";
        response.body
            = "<!doctype html><title>desktop smoke</title><body style='background:#3a6'>easy</body>";
        return response;
    };
    config.permission = [](auto, auto, auto) { return false; };
    config.setup = [&](App& app) -> Expected<void> {
        stand_in = make_stand_in_desktop();
        desktop = gdk_x11_window_get_xid(gtk_widget_get_window(stand_in));
        window = app.create_window(easy_definition()).value_or(nullptr);
        if (!window)
            return std::unexpected(palvo::Error { "the easy window was not created" });
        easy = window->native_handle().value_or(0);
        main_handle = app.window("main")->native_handle().value_or(0);
        calls = &app.desktop();
        scenario = std::make_unique<Scenario>("desktop_smoke", app,
            std::vector<Step> {
                { "the stand-in desktop is found as Progman, its own icon view, with no workers", nullptr,
                    [&] {
                        return calls->find_window("Progman") == desktop
                            && calls->find_window_ex(desktop, 0, "SHELLDLL_DefView") == desktop
                            && calls->find_window_ex(desktop, desktop, "SHELLDLL_DefView") == 0
                            && calls->find_window("WorkerW") == 0
                            && calls->find_window_ex(0, 0, "WorkerW") == 0
                            && calls->find_window_ex(main_handle, 0, "SHELLDLL_DefView") == 0
                            && (void(calls->send_message_timeout(desktop, 0x052C, 0, 0, 2, 1000)), true);
                    } },
                { "the window is a managed top-level with no parent",
                    [&] {
                        (void)window->set_outer_position({ 300, 200 });
                        (void)window->show();
                    },
                    [&] {
                        auto rect = calls->window_rect(easy);
                        return x_viewable(easy) && wm_state(easy) == 1 && x_parent(easy) != desktop
                            && calls->parent(easy) == 0 && calls->parent(main_handle) == 0
                            && calls->parent(desktop) == 0 && rect && rect->left == x_origin(easy).x
                            && rect->top == x_origin(easy).y;
                    } },
                { "attaching keeps the screen place, makes the desktop the parent and rounds the corners",
                    [&] {
                        before = x_origin(easy);
                        attached = palvo::windows::attach_to_desktop(app, *window);
                    },
                    [&] {
                        auto o = origin();
                        auto client = calls->client_to_screen(desktop, { 0, 0 });
                        return attached && x_parent(easy) == desktop && calls->parent(easy) == desktop
                            && x_viewable(easy) && x_origin(easy) == before && client && client->x == o.x
                            && client->y == o.y
                            && calls->window_rect(easy)
                            == NativeRect { before.x, before.y, before.x + 360, before.y + 640 }
                        && shaped(easy) && !shape_holds(easy, 0, 0) && !shape_holds(easy, 359, 639)
                            && !shape_holds(easy, 3, 3) && shape_holds(easy, 180, 0)
                            && shape_holds(easy, 0, 320) && shape_holds(easy, 180, 320)
                            && !in_client_list(easy);
                    } },
                { "the desktop is no managed frame: it stands away from the corner", nullptr,
                    [&] { return origin().x != 0 || origin().y != 0; } },
                { "attaching twice changes nothing",
                    [&] {
                        first_answer = calls->set_parent(easy, desktop);
                        attached = palvo::windows::attach_to_desktop(app, *window);
                    },
                    [&] {
                        return first_answer == desktop && attached && x_parent(easy) == desktop
                            && x_origin(easy) == before && x_viewable(easy);
                    } },
                { "a child moves and sizes in its parent's coordinates, raised among its siblings",
                    [&] {
                        (void)calls->set_window_position(
                            easy, insert_at_top, 40, 60, 8, 72, position_no_activate);
                    },
                    [&] {
                        auto o = origin();
                        auto children = x_children(desktop);
                        auto size = window->inner_size();
                        return x_origin(easy) == NativePoint { o.x + 40, o.y + 60 }
                        && x_size(easy) == std::pair { 8, 72 } && size && size->width == 8
                            && size->height == 72 && !children.empty() && children.back() == easy;
                    } },
                { "GTK leaves the child where it is: a show and a second size",
                    [&] {
                        (void)window->show();
                        (void)calls->set_window_position(easy, 0, 40, 60, 360, 640,
                            position_no_z_order | position_no_activate | position_show_window);
                    },
                    [&] {
                        auto o = origin();
                        auto position = window->outer_position();
                        return x_origin(easy) == NativePoint { o.x + 40, o.y + 60 }
                        && x_size(easy) == std::pair { 360, 640 } && position
                            && *position == PhysicalPosition { o.x + 40, o.y + 60 }
                        && x_parent(easy) == desktop;
                    } },
                { "a hidden child shows again where it was in the desktop",
                    [&] {
                        (void)window->hide();
                        (void)window->show();
                    },
                    [&] {
                        auto o = origin();
                        return x_viewable(easy) && x_parent(easy) == desktop
                            && x_origin(easy) == NativePoint { o.x + 40, o.y + 60 };
                    } },
                { "detaching gives a managed top-level at the same place, without the shape",
                    [&] {
                        before = x_origin(easy);
                        attached = palvo::windows::stick_to_top(app, *window);
                    },
                    [&] {
                        return attached && calls->parent(easy) == 0 && x_parent(easy) != desktop
                            && wm_state(easy) == 1 && in_client_list(easy) && x_viewable(easy)
                            && x_origin(easy) == before && !shaped(easy);
                    } },
                { "set-parent to none on a top-level does nothing",
                    [&] { first_answer = calls->set_parent(easy, 0); },
                    [&] { return first_answer == 0 && wm_state(easy) == 1 && x_origin(easy) == before; } },
                { "attaching again works after a detach",
                    [&] { attached = palvo::windows::attach_to_desktop(app, *window); },
                    [&] {
                        return attached && x_parent(easy) == desktop && x_origin(easy) == before
                            && x_viewable(easy);
                    } },
                { "done", [&] { app.exit(0); }, [] { return true; } },
            });
        scenario->start();
        return {};
    };

    int status = palvo::shell::gtk::run_app(std::move(config));
    if (!scenario || scenario->failed() || !scenario->finished()) {
        std::fprintf(stderr, "desktop_smoke: the scenario did not finish\n");
        return 1;
    }
    if (status != 0) {
        std::fprintf(stderr, "desktop_smoke: exit status %d\n", status);
        return 1;
    }
    return 0;
}
