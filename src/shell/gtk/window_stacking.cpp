// A window's place among the others as the window manager keeps it: the keep-above and
// keep-below states, the task-list, pager and sticky hints, and the window's type, which
// for a window on the desktop or a strip at a screen edge is not an ordinary window's.
#include "shell/gtk/window_stacking.h"

namespace palvo::shell::gtk {

namespace {

// A window thinner than this (logical pixels) is a strip at a screen edge, not a card.
constexpr int strip_limit = 32;

} // namespace

WindowStacking::WindowStacking(WindowDefinition const& definition)
    : m_skip_taskbar(definition.skip_taskbar)
    , m_visible_on_all_workspaces(definition.visible_on_all_workspaces)
    , m_focus(definition.focus)
    , m_always_on_top(definition.always_on_top)
    , m_always_on_bottom(definition.always_on_bottom)
{ }

void WindowStacking::set_always_on_top(GtkWindow* window, bool on_top)
{
    gtk_window_set_keep_above(window, on_top);
    m_always_on_top = on_top;
    apply_type_hint(window);
}

void WindowStacking::set_always_on_bottom(GtkWindow* window, bool on_bottom)
{
    m_always_on_bottom = on_bottom;
    gtk_window_set_keep_below(window, m_always_on_bottom || m_on_desktop);
}

void WindowStacking::set_on_desktop(GtkWindow* window, bool on_desktop)
{
    if (on_desktop == m_on_desktop)
        return;
    m_on_desktop = on_desktop;
    apply_layer_hints(window);
    apply_type_hint(window);
}

void WindowStacking::set_size(GtkWindow* window, int width, int height)
{
    m_strip = width < strip_limit || height < strip_limit;
    apply_type_hint(window);
}

void WindowStacking::on_window_state(GdkEventWindowState const& event)
{
    if (event.changed_mask & GDK_WINDOW_STATE_ABOVE)
        m_always_on_top = (event.new_window_state & GDK_WINDOW_STATE_ABOVE) != 0;
}

// GTK keeps these for the next map only as the manager last reported them, and a
// manager drops them when the window is withdrawn: they are given again at each map.
void WindowStacking::apply_layer_hints(GtkWindow* window) const
{
    gtk_window_set_keep_below(window, m_always_on_bottom || m_on_desktop);
    bool skip = m_skip_taskbar || m_on_desktop;
    gtk_window_set_skip_taskbar_hint(window, skip);
    gtk_window_set_skip_pager_hint(window, skip);
    // GTK passes the skip hints on only when they change; GDK asks the manager each time.
    if (auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(window))) {
        gdk_window_set_skip_taskbar_hint(gdk_window, skip);
        gdk_window_set_skip_pager_hint(gdk_window, skip);
    }
    if (m_on_desktop || m_visible_on_all_workspaces)
        gtk_window_stick(window);
    else
        gtk_window_unstick(window);
}

// A window on the desktop is typed a desktop window: managers never hide it for "show
// desktop", keep it where it is put and leave it below every other window. A strip
// thinner than a title bar (the folded easy-mode window's tab) kept on top is a dock to
// the manager, as a panel at a screen edge is: managers keep a dock where it is put,
// where they keep some tens of pixels of an ordinary window on the screen. Docks rise
// above the others, so a strip kept below stays an ordinary window. Some managers read
// the desktop type only when the window is mapped: a mapped window taking it or leaving
// it is mapped again where it is.
void WindowStacking::apply_type_hint(GtkWindow* window)
{
    auto type = m_on_desktop         ? GDK_WINDOW_TYPE_HINT_DESKTOP
        : m_strip && m_always_on_top ? GDK_WINDOW_TYPE_HINT_DOCK
                                     : GDK_WINDOW_TYPE_HINT_NORMAL;
    if (type == m_type_hint)
        return;
    bool desktop_changed
        = type == GDK_WINDOW_TYPE_HINT_DESKTOP || m_type_hint == GDK_WINDOW_TYPE_HINT_DESKTOP;
    m_type_hint = type;
    auto* widget = GTK_WIDGET(window);
    auto* gdk_window = gtk_widget_get_window(widget);
    if (!gdk_window)
        return;
    if (!desktop_changed || !gtk_widget_get_mapped(widget)) {
        gdk_window_set_type_hint(gdk_window, type);
        return;
    }
    int x = 0;
    int y = 0;
    gtk_window_get_position(window, &x, &y);
    gtk_widget_hide(widget);
    gdk_window_set_type_hint(gdk_window, type);
    gtk_window_move(window, x, y);
    apply_layer_hints(window);
    gtk_window_set_focus_on_map(window, FALSE);
    gtk_widget_show(widget);
    gtk_window_set_focus_on_map(window, m_focus);
    apply_layer_hints(window);
}

} // namespace palvo::shell::gtk
