// Runs the display-change watch on a real X server and checks what reaches its
// callback: a RandR mode switch of the screen's one output (through xrandr, as a
// display settings dialog makes it) is one display change, a new _NET_WORKAREA on
// the root and a new gtk-xft-dpi are a setting change each, and once the watch is
// gone a switch back reaches nobody. Each step waits (bounded) until GDK has seen
// the change. Exit status 0 when every step holds; run under xvfb-run at 1280x800
// with the path of xrandr as the argument.
#include "display_steps.h"
#include "shell/gtk/display_change_watch.h"
#include "shell/window_subclass.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using palvo::shell::display_change_message;
using palvo::shell::setting_change_message;
using palvo::shell::gtk::DisplayChangeWatch;
using namespace palvo::testing; // the display steps

bool monitor_is(int width, int height)
{
    auto* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
    if (!monitor)
        return false;
    GdkRectangle geometry {};
    gdk_monitor_get_geometry(monitor, &geometry);
    return geometry.width == width && geometry.height == height;
}

} // namespace

int main(int argc, char** argv)
{
    auto started = start_with_xrandr("display_change_smoke", argc, argv);
    if (!started)
        return 2;
    auto const& xrandr = *started;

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
        switch_to_small_mode(xrandr, "screen")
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

    int status = report("display_change_smoke", checks);
    if (status != 0) {
        std::fprintf(stderr, "display_change_smoke: messages seen:");
        for (auto message : seen)
            std::fprintf(stderr, " 0x%04x", message);
        std::fprintf(stderr, "\n");
    }
    return status;
}
