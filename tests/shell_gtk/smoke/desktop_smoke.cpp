// Runs the real GTK shell beside a stand-in desktop (a window of the desktop type,
// away from the screen's corner so that parent and screen coordinates differ) and
// walks a window through the desktop attachment as easy mode does it: found desktop,
// attached at the same screen place with the desktop as its parent for the desktop
// calls while it stays a managed top-level of the desktop type, above the desktop and
// below the others, on every workspace and in no
// task list or pager, with a rounded shape, and never found as the desktop; attached twice, moved and sized
// in the desktop's coordinates, detached into a plain top-level that keeps rounded
// corners while no compositing manager runs (and loses them while one does); attached again, and
// then the desktop destroyed: the window stays where it was, a plain top-level, and the
// hooks hear a setting change. Every answer is checked against the X server itself.
// Exit status 0 when every step holds; run under Xvfb with openbox (with_openbox.sh),
// which lists the desktop window.
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/run_app.h"
#include "shell/gtk/web_view_window.h"
#include "shell/window.h"
#include "shell/window_subclass.h"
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
#include <string>
#include <vector>

namespace {

using palvo::Expected;
using namespace palvo::shell;
using palvo::testing::Scenario;
using palvo::testing::Step;

// Uses GDK's own connection, so these queries reach the server after the requests GTK has already
// sent on it. GDK must be running on X11 with its display open.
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
    // Gives 0 when the query fails. A managed window usually has the manager's frame as its parent
    // here, not the root, so the steps only ask that it is not the desktop.
    if (!XQueryTree(x_display(), window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

// Translates the window's own (0, 0) to the root, so the answer is a screen place even when the
// window sits inside a manager's frame.
NativePoint x_origin(::Window window)
{
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(x_display(), window, DefaultRootWindow(x_display()), 0, 0, &x, &y, &child);
    return { x, y };
}

// Viewable means that the window and all its ancestors are mapped; a mapped window in an unmapped
// frame does not pass.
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

// A 32-bit property's items of the type; none without the property.
std::optional<std::vector<unsigned long>> long_property(::Window window, char const* name, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads at most 4096 items from the start and leaves the property in place. A property that
    // exists but holds nothing of this type gives an empty list, not none.
    if (XGetWindowProperty(x_display(), window, XInternAtom(x_display(), name, False), 0, 4096, False, type,
            &actual, &format, &items, &after, &data)
            != Success
        || !data)
        return std::nullopt;
    // Xlib hands out 32-bit items as C longs, which are 8 bytes on 64-bit Linux, so reading them
    // as 32-bit integers would give wrong values.
    auto* values = reinterpret_cast<unsigned long*>(data);
    // Copied before XFree, because the data belongs to Xlib.
    std::vector<unsigned long> out(values, values + items);
    XFree(data);
    return out;
}

// WM_STATE's state: 1 normal, 0 withdrawn; none without the property.
std::optional<long> wm_state(::Window window)
{
    auto state = long_property(window, "WM_STATE", XInternAtom(x_display(), "WM_STATE", False));
    if (!state)
        return std::nullopt;
    return state->empty() ? 0 : static_cast<long>(state->front());
}

bool in_client_list(::Window window)
{
    auto windows = long_property(DefaultRootWindow(x_display()), "_NET_CLIENT_LIST", XA_WINDOW);
    // The window manager keeps this list on the root window, so without a manager the answer is
    // false.
    return windows && std::find(windows->begin(), windows->end(), window) != windows->end();
}

bool has_state(::Window window, char const* name)
{
    auto states = long_property(window, "_NET_WM_STATE", XA_ATOM);
    Atom wanted = XInternAtom(x_display(), name, False);
    return states && std::find(states->begin(), states->end(), wanted) != states->end();
}

// Whether _NET_WM_DESKTOP says every workspace (0xFFFFFFFF).
bool on_all_workspaces(::Window window)
{
    auto desktop = long_property(window, "_NET_WM_DESKTOP", XA_CARDINAL);
    // Xlib may widen the 32-bit value with its sign, making it all ones in 64 bits; the mask
    // brings both forms to the same number.
    return desktop && desktop->size() == 1 && (desktop->front() & 0xFFFFFFFFUL) == 0xFFFFFFFFUL;
}

bool desktop_typed(::Window window)
{
    auto types = long_property(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    Atom wanted = XInternAtom(x_display(), "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    // The property is a list in order of preference, and the desktop type may stand anywhere in
    // it.
    return types && std::find(types->begin(), types->end(), wanted) != types->end();
}

// Whether the manager stacks both, lower beneath upper.
bool stacked_below(::Window lower, ::Window upper)
{
    auto order = long_property(DefaultRootWindow(x_display()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    if (!order)
        return false;
    auto low = std::find(order->begin(), order->end(), lower);
    auto up = std::find(order->begin(), order->end(), upper);
    // The list runs from bottom to top, so the earlier entry is the lower window. Both must be
    // found first, since a missing one would compare as the end of the list.
    return low != order->end() && up != order->end() && low < up;
}

// A desktop window itself, kept below, on every workspace, in no task list or pager: a
// desktop widget's state.
bool on_desktop_state(::Window window)
{
    return desktop_typed(window) && has_state(window, "_NET_WM_STATE_BELOW") && on_all_workspaces(window)
        && has_state(window, "_NET_WM_STATE_SKIP_TASKBAR") && has_state(window, "_NET_WM_STATE_SKIP_PAGER");
}

// Whether the bounding shape holds the point; a window without a shape holds all of itself.
bool shape_holds(::Window window, int x, int y)
{
    int count = 0;
    int ordering = 0;
    // The shape comes as a set of rectangles in the window's own coordinates; the point is inside
    // if one of them holds it. Right and bottom edges are exclusive, so in a 360 wide window 359
    // is the last column.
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
    // Only the bounding flag is wanted, but Xlib writes through every pointer, so the extents need
    // somewhere to go.
    int values[8] {};
    unsigned int sizes[4] {};
    XShapeQueryExtents(x_display(), window, &bounding, &values[0], &values[1], &sizes[0], &sizes[1], &clip,
        &values[2], &values[3], &sizes[2], &sizes[3]);
    return bounding;
}

// Stands in for a compositing manager: the window given owns _NET_WM_CM_S<screen>; None ends it.
void set_compositor(::Window owner)
{
    // For screen 0 this is _NET_WM_CM_S0. Owning the selection is the whole signal: nothing is
    // actually composited.
    auto name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(x_display()));
    XSetSelectionOwner(x_display(), XInternAtom(x_display(), name.c_str(), False), owner, CurrentTime);
    // Neither call waits for an answer, so without the flush the request could sit in the buffer.
    XFlush(x_display());
}

// The window under test. Its 360 by 640 size is what the rectangle and corner checks count on, so
// a change here has to be carried into the steps.
WindowDefinition easy_definition()
{
    WindowDefinition d;
    d.label = "easy";
    d.title = "Desktop smoke";
    d.url = "index.html";
    d.width = 360;
    d.height = 640;
    // Starts hidden, so the second step can place it before it is first shown.
    d.visible = false;
    d.decorations = false;
    d.transparent = true;
    d.skip_taskbar = true;
    d.resizable = false;
    d.focus = false;
    return d;
}

// An ordinary second window: it is the counterexample in the desktop lookups, owns the compositor
// selection and carries the hook for setting changes.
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
    // Set before the show, because the manager reads the window type when the window is mapped.
    gtk_window_set_type_hint(GTK_WINDOW(desktop), GDK_WINDOW_TYPE_HINT_DESKTOP);
    gtk_window_set_title(GTK_WINDOW(desktop), "Stand-in desktop");
    gtk_window_set_decorated(GTK_WINDOW(desktop), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(desktop), 1000, 700);
    gtk_window_move(GTK_WINDOW(desktop), 100, 50);
    // Showing also realises the widget, which gives it the GDK window whose X id the setup reads
    // next.
    gtk_widget_show(desktop);
    return desktop;
}

} // namespace

// Sets up the app, runs it until the last step calls exit, and then judges the run. The setup
// callback creates the windows and the scenario; the steps share the locals declared here.
int main()
{
    // The steps hold these variables by reference and run after setup has returned, so they must
    // live in main and outlast run_app.
    std::unique_ptr<Scenario> scenario;
    GtkWidget* stand_in = nullptr;
    ::Window desktop = 0;
    NativeHandle easy = 0;
    NativeHandle main_handle = 0;
    // The screen place the window is expected to keep. It is taken before the first attach and
    // again before the detach.
    NativePoint before {};
    // Starts at 1 and not 0, because 0 is the answer one of the steps expects from set_parent.
    NativeHandle first_answer = 1;
    int setting_changes = 0;
    palvo::shell::Window* window = nullptr;
    Expected<void> attached;
    Desktop* calls = nullptr;
    // Asks the server each time, so the steps follow the place the manager really gave the desktop
    // and do not rely on the 100, 50 asked for.
    auto origin = [&] { return x_origin(desktop); };

    AppConfig config;
    config.identity = { "Smoke", "smoke", "1.2.3", "ca.brenic.palvo.smoke" };
    config.windows = { main_definition() };
    // The path is ignored: each request gets the same small page, since the steps look only at the
    // windows.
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
        // A failed creation becomes null and ends the setup with an error, which leaves the
        // scenario unset for main to notice.
        window = app.create_window(easy_definition()).value_or(nullptr);
        if (!window)
            return std::unexpected(palvo::Error { "the easy window was not created" });
        easy = window->native_handle().value_or(0);
        // Needs the main window from config.windows to exist by the time setup runs.
        main_handle = app.window("main")->native_handle().value_or(0);
        calls = &app.desktop();
        // Each step has a name, an action (nullptr when there is nothing to do) and a check. They
        // build on one another: later steps expect the place, size and parent that earlier ones
        // left, so they cannot be reordered freely.
        scenario = std::make_unique<Scenario>("desktop_smoke", app,
            std::vector<Step> {
                { "the stand-in desktop is found as Progman, its own icon view, with no workers", nullptr,
                    [&] {
                        // The same window answers for both class names, and a search continued
                        // after it finds nothing more. The message's result is thrown away and the
                        // comma makes the term true, so that call only has to return.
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
                        // calls->parent speaks of the desktop attachment, not of the X tree: it
                        // must say 0 here whatever frame the manager has put around the window.
                        // The rectangle it reports must start where the X server says the window
                        // is.
                        return x_viewable(easy) && wm_state(easy) == 1 && x_parent(easy) != desktop
                            && calls->parent(easy) == 0 && calls->parent(main_handle) == 0
                            && calls->parent(desktop) == 0 && rect && rect->left == x_origin(easy).x
                            && rect->top == x_origin(easy).y && !on_desktop_state(easy);
                    } },
                { "attaching keeps the screen place and the manager's hold, makes the desktop the parent "
                  "of the calls, keeps the window below and rounds the corners",
                    [&] {
                        // Read before attaching, so the check can tell that the window did not
                        // jump.
                        before = x_origin(easy);
                        attached = palvo::windows::attach_to_desktop(app, *window);
                    },
                    [&] {
                        auto o = origin();
                        auto client = calls->client_to_screen(desktop, { 0, 0 });
                        // The attachment exists only in the shell's answers: calls->parent says
                        // desktop, while the X parent must not be. Pixel (3, 3) has to be cut as
                        // well as (0, 0), so a notch of a single pixel would not pass, and the
                        // middles of the top and left edges must remain.
                        return attached && calls->parent(easy) == desktop && x_parent(easy) != desktop
                            && wm_state(easy) == 1 && in_client_list(easy) && on_desktop_state(easy)
                            && calls->find_window("Progman") == desktop && stacked_below(desktop, easy)
                            && x_viewable(easy) && x_origin(easy) == before && client && client->x == o.x
                            && client->y == o.y
                            && calls->window_rect(easy)
                            == NativeRect { before.x, before.y, before.x + 360, before.y + 640 }
                        && shaped(easy) && !shape_holds(easy, 0, 0) && !shape_holds(easy, 359, 639)
                            && !shape_holds(easy, 3, 3) && shape_holds(easy, 180, 0)
                            && shape_holds(easy, 0, 320) && shape_holds(easy, 180, 320);
                    } },
                { "the desktop is no managed frame: it stands away from the corner", nullptr,
                    [&] { return origin().x != 0 || origin().y != 0; } },
                { "attaching twice changes nothing",
                    [&] {
                        // set_parent answers with the parent it replaces, so a second call with
                        // the desktop must give the desktop back.
                        first_answer = calls->set_parent(easy, desktop);
                        attached = palvo::windows::attach_to_desktop(app, *window);
                    },
                    [&] {
                        return first_answer == desktop && attached && calls->parent(easy) == desktop
                            && x_origin(easy) == before && x_viewable(easy) && on_desktop_state(easy);
                    } },
                { "the window moves and sizes in the desktop's coordinates",
                    [&] {
                        (void)calls->set_window_position(
                            easy, insert_at_top, 40, 60, 8, 72, position_no_activate);
                    },
                    [&] {
                        // Positions count from the desktop's corner: with the desktop at (100,
                        // 50), the asked (40, 60) is (140, 110) on the screen. The window takes
                        // the 8 by 72 size although its definition says it is not resizable, and
                        // inner_size must agree with the server.
                        auto o = origin();
                        auto size = window->inner_size();
                        return x_origin(easy) == NativePoint { o.x + 40, o.y + 60 }
                        && x_size(easy) == std::pair { 8, 72 } && size && size->width == 8
                            && size->height == 72;
                    } },
                { "GTK leaves the window where it is: a show and a second size",
                    [&] {
                        (void)window->show();
                        (void)calls->set_window_position(easy, 0, 40, 60, 360, 640,
                            position_no_z_order | position_no_activate | position_show_window);
                    },
                    [&] {
                        auto o = origin();
                        // outer_position stays in screen coordinates even while the window is
                        // attached, unlike the coordinates given to set_window_position. The size
                        // is back at 360 by 640, which the later corner checks need.
                        auto position = window->outer_position();
                        return x_origin(easy) == NativePoint { o.x + 40, o.y + 60 }
                        && x_size(easy) == std::pair { 360, 640 } && position
                            && *position == PhysicalPosition { o.x + 40, o.y + 60 }
                        && calls->parent(easy) == desktop;
                    } },
                { "a hidden window shows again where it was, still below",
                    [&] {
                        (void)window->hide();
                        (void)window->show();
                    },
                    [&] {
                        auto o = origin();
                        // A window manager drops the state property of a withdrawn window, so
                        // after hiding and showing, the below, skip-taskbar and skip-pager states
                        // have to be there anew.
                        return x_viewable(easy) && on_desktop_state(easy)
                            && x_origin(easy) == NativePoint { o.x + 40, o.y + 60 };
                    } },
                { "detaching gives a plain managed top-level at the same place, its corners still cut "
                  "with no compositor to blend them",
                    [&] {
                        // From here on this is the desktop's corner plus (40, 60), and the
                        // remaining steps all compare with it.
                        before = x_origin(easy);
                        attached = palvo::windows::stick_to_top(app, *window);
                    },
                    [&] {
                        // Each mark of the desktop state is tested for absence by itself, since
                        // !on_desktop_state would already pass with one of them gone. Skip-taskbar
                        // is not among them, because the window's definition asks for it anyway.
                        return attached && calls->parent(easy) == 0 && wm_state(easy) == 1
                            && in_client_list(easy) && x_viewable(easy) && x_origin(easy) == before
                            && shaped(easy) && !shape_holds(easy, 0, 0) && !shape_holds(easy, 359, 639)
                            && shape_holds(easy, 180, 0) && !has_state(easy, "_NET_WM_STATE_BELOW")
                            && !on_all_workspaces(easy) && !desktop_typed(easy);
                    } },
                { "a compositing manager appearing takes the shape away",
                    [&] { set_compositor(main_handle); }, [&] { return !shaped(easy); } },
                { "the compositing manager ending cuts the corners again", [&] { set_compositor(None); },
                    [&] { return shaped(easy) && !shape_holds(easy, 0, 0) && shape_holds(easy, 180, 320); } },
                { "set-parent to none on a top-level does nothing",
                    [&] { first_answer = calls->set_parent(easy, 0); },
                    [&] { return first_answer == 0 && wm_state(easy) == 1 && x_origin(easy) == before; } },
                { "attaching again works after a detach",
                    [&] { attached = palvo::windows::attach_to_desktop(app, *window); },
                    [&] {
                        // Also leaves the window attached for the next step, which takes the
                        // desktop away from under it.
                        return attached && calls->parent(easy) == desktop && x_origin(easy) == before
                            && x_viewable(easy) && on_desktop_state(easy);
                    } },
                { "the desktop destroyed: the window stays where it was, a plain top-level, and the "
                  "hooks hear a setting change",
                    [&] {
                        (void)app.set_window_subclass(
                            main_handle, 7, [&](NativeHandle, std::uint32_t message, std::uint64_t) {
                                // Counts only setting changes and ignores other messages. The
                                // check wants exactly one, so a repeated notice fails as well as a
                                // missing one. The hook is set before the desktop is destroyed, or
                                // it could miss the message.
                                setting_changes += message == setting_change_message ? 1 : 0;
                            });
                        gtk_widget_destroy(stand_in);
                        // The widget is gone after the destroy, so the pointer must not be kept.
                        stand_in = nullptr;
                    },
                    [&] {
                        // No step asks for a detach here: the shell has to notice the loss itself,
                        // forget the parent and take back the desktop type, the below state and
                        // the place on every workspace.
                        return setting_changes == 1 && calls->parent(easy) == 0
                            && calls->find_window("Progman") == 0 && x_viewable(easy)
                            && x_origin(easy) == before && !has_state(easy, "_NET_WM_STATE_BELOW")
                            && !on_all_workspaces(easy) && !desktop_typed(easy);
                    } },
                { "done", [&] { app.exit(0); }, [] { return true; } },
            });
        // Started only once the handles and the desktop calls are filled in, since the first check
        // already uses them.
        scenario->start();
        return {};
    };

    int status = palvo::shell::gtk::run_app(std::move(config));
    // An exit status of 0 is not enough, as the app could end before the last step. A null
    // scenario means that setup never got as far as creating it.
    if (!scenario || scenario->failed() || !scenario->finished()) {
        std::fprintf(stderr, "desktop_smoke: the scenario did not finish\n");
        return 1;
    }
    // Looked at after the scenario, so a run that failed its steps is reported as such and not by
    // its exit status.
    if (status != 0) {
        std::fprintf(stderr, "desktop_smoke: exit status %d\n", status);
        return 1;
    }
    return 0;
}
