// Runs the display cache on a real X server. A read that follows another asks X
// nothing and gives what a fresh read gives; after each change a desktop makes, the
// next reads give the new state: a window manager appearing with a work area for the
// primary monitor, a new work area, a RandR mode switch, an EDID put on the output,
// and the window manager going away. Each step waits (bounded) until GDK has seen
// the change. Exit status 0 when every step holds; run under xvfb-run at 1280x800
// with the path of xrandr as the argument.
#include "display_steps.h"
#include "shell/gtk/display_cache.h"
#include "shell/gtk/monitors.h"
#include "shell/gtk/randr_output.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using palvo::shell::DisplayDevice;
using palvo::shell::MonitorLayout;
using palvo::shell::gtk::DisplayCache;
using palvo::shell::gtk::monitor_layout_of;
using palvo::shell::gtk::read_output_device;
using namespace palvo::testing; // the display steps

constexpr char const* output_name = "screen"; // Xvfb's one output

GdkDisplay* display()
{
    return gdk_display_get_default();
}

bool same_device(std::optional<DisplayDevice> const& a, std::optional<DisplayDevice> const& b)
{
    if (!a || !b)
        return !a && !b;
    return a->device_id == b->device_id && a->state_flags == b->state_flags;
}

std::string id_text(std::optional<DisplayDevice> const& device)
{
    std::string text;
    for (char16_t unit : device ? device->device_id : std::array<char16_t, 128> {}) {
        if (unit == 0)
            break;
        text.push_back(static_cast<char>(unit));
    }
    return text;
}

// What the cache gives is what a fresh read gives, and reading again asks X nothing.
bool agrees_and_keeps(DisplayCache& cache)
{
    auto layout = cache.monitor_layout(display());
    auto device = cache.output_device(output_name);
    auto fresh_layout = monitor_layout_of(display());
    bool fresh = layout.monitors == fresh_layout.monitors && layout.primary == fresh_layout.primary
        && same_device(device, read_output_device(output_name));
    auto before = XNextRequest(x_display());
    auto again = cache.monitor_layout(display());
    auto device_again = cache.output_device(output_name);
    bool quiet = XNextRequest(x_display()) == before;
    return fresh && quiet && again.monitors == layout.monitors && same_device(device_again, device);
}

std::optional<palvo::shell::PhysicalRect> primary_work_area(DisplayCache& cache)
{
    auto layout = cache.monitor_layout(display());
    if (!layout.primary)
        return std::nullopt;
    return layout.primary->work_area;
}

bool primary_work_area_is(DisplayCache& cache, int x, int y, unsigned width, unsigned height)
{
    auto area = primary_work_area(cache);
    return area && area->position.x == x && area->position.y == y && area->size.width == width
        && area->size.height == height;
}

void set_window_property(Window window, char const* name, Atom type, std::vector<long> values)
{
    XChangeProperty(x_display(), window, XInternAtom(x_display(), name, False), type, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
}

// What a window manager puts on the root: its check window and the hints it supports.
Window start_window_manager()
{
    auto* x = x_display();
    Window root = DefaultRootWindow(x);
    Window check = XCreateSimpleWindow(x, root, -10, -10, 1, 1, 0, 0, 0);
    set_window_property(check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, { static_cast<long>(check) });
    set_window_property(root, "_NET_SUPPORTED", XA_ATOM,
        { static_cast<long>(XInternAtom(x, "_NET_WORKAREA", False)),
            static_cast<long>(XInternAtom(x, "_NET_CURRENT_DESKTOP", False)) });
    set_window_property(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, { 0 });
    set_window_property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, { static_cast<long>(check) });
    XFlush(x);
    return check;
}

// An EDID base block of vendor "GSM", product 0x5B09, serial 0x0001E240 on the output.
bool put_edid(char const* output)
{
    std::vector<unsigned char> edid(128, 0);
    unsigned char const start[] { 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x1E, 0x6D, 0x09, 0x5B,
        0x40, 0xE2, 0x01, 0x00 };
    std::copy(std::begin(start), std::end(start), edid.begin());
    unsigned sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum += edid[i];
    edid[127] = static_cast<unsigned char>((256 - sum % 256) % 256);

    auto* x = x_display();
    auto* resources = XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x));
    if (!resources)
        return false;
    bool put = false;
    for (int i = 0; i < resources->noutput && !put; ++i) {
        auto* info = XRRGetOutputInfo(x, resources, resources->outputs[i]);
        if (info && std::string(info->name, static_cast<std::size_t>(info->nameLen)) == output) {
            XRRChangeOutputProperty(x, resources->outputs[i], XInternAtom(x, "EDID", False), XA_INTEGER, 8,
                PropModeReplace, edid.data(), static_cast<int>(edid.size()));
            put = true;
        }
        if (info)
            XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
    XFlush(x);
    return put;
}

} // namespace

int main(int argc, char** argv)
{
    auto started = start_with_xrandr("display_cache_smoke", argc, argv);
    if (!started)
        return 2;
    auto const& xrandr = *started;
    DisplayCache cache;
    std::vector<Check> checks;

    checks.push_back(
        { "a second read asks X nothing and gives a fresh read's answer", agrees_and_keeps(cache) });

    Window check_window = start_window_manager();
    set_work_area(0, 0, 1280, 700);
    checks.push_back({ "a window manager's work area is read once it appears",
        run_xrandr(xrandr, { "--output", output_name, "--primary" }) && pump_until([&] {
            return primary_work_area_is(cache, 0, 0, 1280, 700);
        }) && agrees_and_keeps(cache) });

    set_work_area(0, 30, 1280, 770);
    checks.push_back({ "a new work area is read",
        pump_until([&] { return primary_work_area_is(cache, 0, 30, 1280, 770); })
            && agrees_and_keeps(cache) });

    checks.push_back(
        { "a mode switch is read", switch_to_small_mode(xrandr, output_name) && pump_until([&] {
             return primary_work_area_is(cache, 0, 30, 1024, 738);
         }) && agrees_and_keeps(cache) });

    checks.push_back(
        { "an EDID put on the output is read", put_edid(output_name) && pump_until([&] {
             return id_text(cache.output_device(output_name)) == "GSM-5B09-0001E240";
         }) && agrees_and_keeps(cache) });

    XDestroyWindow(x_display(), check_window);
    XFlush(x_display());
    checks.push_back({ "once the window manager is gone the whole monitor is the work area",
        pump_until([&] { return primary_work_area_is(cache, 0, 0, 1024, 768); })
            && agrees_and_keeps(cache) });

    return report("display_cache_smoke", checks);
}
