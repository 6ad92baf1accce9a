// Runs the display-change watch on a real X server and checks what reaches its
// callback: a RandR mode switch of the screen's one output (through xrandr, as a
// display settings dialog makes it) is one display change, a new _NET_WORKAREA on
// the root and a new gtk-xft-dpi are a setting change each, and once the watch is
// gone a switch back reaches nobody. Each step waits (bounded) until GDK has seen
// the change. Exit status 0 when every step holds; run under xvfb-run at 1280x800
// with the path of xrandr as the argument.
#include "shell/gtk/display_change_watch.h"
#include "shell/window_subclass.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using palvo::shell::display_change_message;
using palvo::shell::setting_change_message;
using palvo::shell::gtk::DisplayChangeWatch;

Display* x_display()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

// Runs the main loop until the check holds, at most ten seconds, then takes in every
// event the server had sent by then.
bool pump_until(std::function<bool()> const& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(10'000);
    }
    XSync(x_display(), False);
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
    return true;
}

bool run_xrandr(std::string const& xrandr, std::vector<std::string> arguments)
{
    std::vector<char*> argv { const_cast<char*>(xrandr.c_str()) };
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int status = 0;
    if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr,
            &status, nullptr))
        return false;
    return g_spawn_check_wait_status(status, nullptr);
}

bool monitor_is(int width, int height)
{
    auto* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
    if (!monitor)
        return false;
    GdkRectangle geometry {};
    gdk_monitor_get_geometry(monitor, &geometry);
    return geometry.width == width && geometry.height == height;
}

void set_work_area(long x, long y, long width, long height)
{
    long area[] { x, y, width, height };
    XChangeProperty(x_display(), DefaultRootWindow(x_display()),
        XInternAtom(x_display(), "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(area), 4);
    XFlush(x_display());
}

struct Check {
    char const* name;
    bool held;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: display_change_smoke <xrandr>\n");
        return 2;
    }
    std::string xrandr = argv[1];
    gtk_init(&argc, &argv);

    std::vector<std::uint32_t> seen;
    auto watch = DisplayChangeWatch::create([&](std::uint32_t message) { seen.push_back(message); });
    if (!watch) {
        std::fprintf(stderr, "display_change_smoke: the watch was not made\n");
        return 1;
    }
    std::vector<std::uint32_t> const one_switch { display_change_message };
    std::vector<std::uint32_t> const and_work_area { display_change_message, setting_change_message };
    std::vector<std::uint32_t> const and_dpi { display_change_message, setting_change_message,
        setting_change_message };

    std::vector<Check> checks;
    checks.push_back({ "a mode switch is one display change",
        run_xrandr(xrandr,
            { "--newmode", "1024x768", "60", "1024", "1025", "1026", "1027", "768", "769", "770", "771" })
            && run_xrandr(xrandr, { "--addmode", "screen", "1024x768" })
            && run_xrandr(xrandr, { "--output", "screen", "--mode", "1024x768" })
            && pump_until([&] { return monitor_is(1024, 768) && !seen.empty(); }) && seen == one_switch });

    set_work_area(0, 0, 1024, 700);
    checks.push_back({ "a new work area is a setting change",
        pump_until([&] { return seen.size() >= and_work_area.size(); }) && seen == and_work_area });

    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", 144 * 1024, nullptr);
    checks.push_back({ "a new DPI is a setting change",
        pump_until([&] { return seen.size() >= and_dpi.size(); }) && seen == and_dpi });

    watch.reset();
    checks.push_back({ "without the watch, a switch back reaches nobody",
        run_xrandr(xrandr, { "--output", "screen", "--mode", "1280x800" })
            && pump_until([] { return monitor_is(1280, 800); }) && seen == and_dpi });

    int status = 0;
    for (auto const& check : checks) {
        if (!check.held) {
            std::fprintf(stderr, "display_change_smoke: \"%s\" did not hold\n", check.name);
            status = 1;
        }
    }
    if (status != 0) {
        std::fprintf(stderr, "display_change_smoke: messages seen:");
        for (auto message : seen)
            std::fprintf(stderr, " 0x%04x", message);
        std::fprintf(stderr, "\n");
    }
    return status;
}
