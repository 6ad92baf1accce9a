#pragma once

#include "shell/window_definition.h"

#include <gtk/gtk.h>

namespace palvo::shell::gtk {

// UI thread only. Where a window stands among the others and what the window manager is
// told of it for that: kept above or below the others, on the desktop, in task lists and
// pagers, on every workspace, and its type. Each call is given the window.
class WindowStacking {
public:
    explicit WindowStacking(WindowDefinition const&);

    bool always_on_top() const { return m_always_on_top; }
    bool on_desktop() const { return m_on_desktop; }

    void set_always_on_top(GtkWindow*, bool);
    void set_always_on_bottom(GtkWindow*, bool);
    // On the desktop: kept below every other window, on every workspace, in no task list
    // or pager, as a desktop's own widgets are; off, the definition's hints again.
    void set_on_desktop(GtkWindow*, bool);
    // The size about to be asked for (logical pixels), before the manager reads the request:
    // a strip thinner than a title bar may take another type.
    void set_size(GtkWindow*, int width, int height);
    // The manager's own change of the window's state (keeping it above, among others).
    void on_window_state(GdkEventWindowState const&);
    // Kept below, out of task lists and pagers, on every workspace, as the state asks;
    // given again before and after each map.
    void apply_layer_hints(GtkWindow*) const;

private:
    void apply_type_hint(GtkWindow*);

    bool m_skip_taskbar;
    bool m_visible_on_all_workspaces;
    bool m_focus; // whether the window takes the focus when mapped
    bool m_always_on_top;
    bool m_always_on_bottom;
    bool m_on_desktop { false };
    bool m_strip { false }; // last sized thinner than a title bar
    GdkWindowTypeHint m_type_hint { GDK_WINDOW_TYPE_HINT_NORMAL }; // the type the manager was given
};

} // namespace palvo::shell::gtk
