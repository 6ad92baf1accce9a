// Keeps the monitor layout and the outputs' devices between display changes: a drag
// of the easy-mode window lists the monitors on every pointer move.
#include "shell/gtk/display_cache.h"

#include "shell/gtk/monitors.h"
#include "shell/gtk/randr_output.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

namespace palvo::shell::gtk {

namespace {

// Pairs each monitor GDK lists with its scale factor, in GDK's index order, so that comparing two
// such lists shows a monitor added, removed, reordered or rescaled. A null monitor gets scale 0.
// Kept pointers are only compared later, never followed, so one that GDK has since freed does no
// harm.
std::vector<std::pair<GdkMonitor*, int>> scales_of(GdkDisplay* display)
{
    std::vector<std::pair<GdkMonitor*, int>> scales;
    int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        auto* monitor = gdk_display_get_monitor(display, i);
        scales.emplace_back(monitor, monitor ? gdk_monitor_get_scale_factor(monitor) : 0);
    }
    return scales;
}

bool any_fullscreen_top_level(GdkDisplay* display)
{
    auto* screen = gdk_display_get_default_screen(display);
    if (!screen)
        return false;
    GList* top_levels = gdk_screen_get_toplevel_windows(screen);
    bool fullscreen = false;
    for (GList* item = top_levels; item && !fullscreen; item = item->next)
        fullscreen = (gdk_window_get_state(GDK_WINDOW(item->data)) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    // The list links are ours to free, the windows in it are not.
    g_list_free(top_levels);
    return fullscreen;
}

} // namespace

DisplayCache::~DisplayCache()
{
    // Filter removal matches on function and data, so both must be the ones watching() registered.
    // A filter left behind would call into a dead cache.
    if (m_filtering)
        gdk_window_remove_filter(nullptr, &DisplayCache::filter_event, this);
}

MonitorLayout DisplayCache::monitor_layout(GdkDisplay* display)
{
    // watching() comes first because it installs the filter on first use: nothing is kept before
    // the events that would drop it can be seen. This early return leaves an already kept layout
    // in place, to be checked again by a later read.
    if (!watching(display) || any_fullscreen_top_level(display))
        return monitor_layout_of(display);
    if (m_layout && matches(*m_layout, display))
        return m_layout->layout;
    // This drops the output devices as well as the layout, since a changed monitor set may mean
    // changed outputs.
    forget(); // GDK's monitors changed under the kept ones
    m_layout = KeptLayout {
        .layout = monitor_layout_of(display),
        .scales = scales_of(display),
        .primary = gdk_display_get_primary_monitor(display),
    };
    return m_layout->layout;
}

std::optional<DisplayDevice> DisplayCache::output_device(std::string const& name)
{
    auto* display = gdk_display_get_default();
    if (!display || !watching(display))
        return read_output_device(name);
    // A name that yielded no device is kept as an empty optional, so it too is answered from here
    // until the next forget().
    if (auto found = m_devices.find(name); found != m_devices.end())
        return found->second;
    auto device = read_output_device(name);
    m_devices.emplace(name, device);
    return device;
}

// Tells whether results for this display may be kept, setting up the watch on the first call that
// can. A failed attempt leaves m_filtering false, so the next call tries again.
bool DisplayCache::watching(GdkDisplay* display)
{
    // Only the first display watched is ever cached; any other gets fresh reads.
    if (m_filtering)
        return display == m_display;
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    auto* screen = gdk_display_get_default_screen(display);
    auto* root = screen ? gdk_screen_get_root_window(screen) : nullptr;
    if (!root)
        return false;
    // The root's property changes reach the filters only once selected on it.
    gdk_window_set_events(root,
        static_cast<GdkEventMask>(
            gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK | GDK_STRUCTURE_MASK));
    auto* xdisplay = gdk_x11_display_get_xdisplay(display);
    m_root = gdk_x11_window_get_xid(root);
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    // Without RandR the event base stays at -1, which filter_event() takes as no RandR events to
    // look for.
    if (XRRQueryExtension(xdisplay, &event_base, &error_base) && XRRQueryVersion(xdisplay, &major, &minor)) {
        m_randr_event_base = event_base;
        // The connection's one RandR mask on the root: GDK's own selection (screen,
        // CRTC and output property changes) and the outputs' connection changes.
        int mask = RRScreenChangeNotifyMask;
        // CRTC and output events came with RandR 1.2: version 1.1 selects screen changes only,
        // while 1.3 and 2.0 both pass this test.
        if (major > 1 || minor >= 2)
            mask |= RRCrtcChangeNotifyMask | RROutputChangeNotifyMask | RROutputPropertyNotifyMask;
        XRRSelectInput(xdisplay, m_root, mask);
    }
    // A null window makes the filter see the events of all windows, hence the root checks in
    // filter_event().
    gdk_window_add_filter(nullptr, &DisplayCache::filter_event, this);
    m_display = display;
    m_filtering = true;
    return true;
}

void DisplayCache::forget()
{
    m_layout.reset();
    m_devices.clear();
}

bool DisplayCache::matches(KeptLayout const& kept, GdkDisplay* display)
{
    return kept.primary == gdk_display_get_primary_monitor(display) && kept.scales == scales_of(display);
}

GdkFilterReturn DisplayCache::filter_event(GdkXEvent* native, GdkEvent*, gpointer self)
{
    auto* cache = static_cast<DisplayCache*>(self);
    auto const* event = static_cast<XEvent const*>(native);
    bool changed = false;
    switch (event->type) {
    case PropertyNotify:
        changed = event->xproperty.window == cache->m_root;
        break;
    case ConfigureNotify:
        changed = event->xconfigure.window == cache->m_root;
        break;
    case DestroyNotify:
        changed = true;
        break;
    default:
        // RandR's event numbers start at a base the server assigns. With a base of 89 and
        // RRNumberEvents at 2, types 89 and 90 match.
        changed = cache->m_randr_event_base >= 0 && event->type >= cache->m_randr_event_base
            && event->type < cache->m_randr_event_base + RRNumberEvents;
        break;
    }
    if (changed)
        cache->forget();
    // The filter only observes: GDK must still process the event to update its own monitors.
    return GDK_FILTER_CONTINUE;
}

} // namespace palvo::shell::gtk
