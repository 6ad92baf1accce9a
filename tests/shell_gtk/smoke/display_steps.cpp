/*
 * Makes display changes on a real X server and runs the GTK main loop until a check sees them.
 * Mode switches go through a child xrandr process, the work area through a direct property write
 * on GDK's own X connection. The news of a change comes back as X events, so a caller makes the
 * change first and then waits in pump_until. start_with_xrandr has to run before x_display is
 * used, since gtk_init opens the default display.
 */
#include "display_steps.h"

#include "support/poll_until.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>

namespace palvo::testing {

std::optional<std::string> start_with_xrandr(char const* program, int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <xrandr>\n", program);
        return std::nullopt;
    }
    gtk_init(&argc, &argv);
    return argv[1];
}

Display* x_display()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

bool pump_until(std::function<bool()> const& done)
{
    bool reached = poll_until(done, [] {
        // The iteration does not block, so the sleep of 10 ms when nothing was dispatched keeps
        // the wait from spinning.
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(10'000);
    });
    if (!reached)
        return false;
    // The round trip brings in events already sent, so a surplus one reaches its callback before
    // the caller compares.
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

bool switch_to_small_mode(std::string const& xrandr, std::string const& output)
{
    return run_xrandr(xrandr,
               { "--newmode", "1024x768", "60", "1024", "1025", "1026", "1027", "768", "769", "770", "771" })
        && run_xrandr(xrandr, { "--addmode", output, "1024x768" })
        && run_xrandr(xrandr, { "--output", output, "--mode", "1024x768" });
}

void set_work_area(long x, long y, long width, long height)
{
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
    long area[] { x, y, width, height };
    XChangeProperty(x_display(), DefaultRootWindow(x_display()),
        XInternAtom(x_display(), "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(area), 4);
    XFlush(x_display());
}

int report(char const* program, std::vector<Check> const& checks)
{
    int status = 0;
    for (auto const& check : checks) {
        if (!check.held) {
            std::fprintf(stderr, "%s: \"%s\" did not hold\n", program, check.name);
            status = 1;
        }
    }
    return status;
}

} // namespace palvo::testing
