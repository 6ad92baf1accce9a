#pragma once

#include "shell/desktop.h"
#include "shell/window.h"

#include <gdk/gdk.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace palvo::shell::gtk {

// UI thread only. The monitor layout and the outputs' display devices as last read
// from GDK and RandR (several X round trips each), kept until the display may have
// changed. Any of these drops them: a property change on the root window (work areas,
// the current desktop, the window manager's check window), any RandR event (modes,
// CRTCs, outputs with their connection and EDID), the root's configure, and a window
// destroyed (a window manager's check window going away). A read of the layout also
// compares what GDK holds without asking X (its monitors, the primary, each scale
// factor), and keeps nothing while a top-level is fullscreen, since GDK then gives the
// monitor under it its whole geometry as work area. Without an X11 display every
// read is a fresh one.
class DisplayCache {
public:
    DisplayCache() = default;
    ~DisplayCache();

    DisplayCache(DisplayCache const&) = delete;
    DisplayCache& operator=(DisplayCache const&) = delete;

    MonitorLayout monitor_layout(GdkDisplay*);
    // The device of the RandR output of this name on the default display.
    std::optional<DisplayDevice> output_device(std::string const& name);

private:
    struct KeptLayout {
        MonitorLayout layout;
        std::vector<std::pair<GdkMonitor*, int>> scales; // GDK's list when it was read
        GdkMonitor* primary { nullptr };
    };

    bool watching(GdkDisplay*);
    void forget();
    static bool matches(KeptLayout const&, GdkDisplay*);
    static GdkFilterReturn filter_event(GdkXEvent*, GdkEvent*, gpointer self);

    GdkDisplay* m_display { nullptr }; // the one watched; GDK's, for the life of the process
    unsigned long m_root { 0 };
    int m_randr_event_base { -1 };
    bool m_filtering { false };
    std::optional<KeptLayout> m_layout;
    std::map<std::string, std::optional<DisplayDevice>> m_devices;
};

} // namespace palvo::shell::gtk
