// The XEmbed tray client: our window asks the tray manager to dock it (the system tray
// protocol's dock request) and says it wants to be mapped (_XEMBED_INFO); the tray
// reparents it into its socket. GDK never sees it as a window of its own, so none of
// GDK's toplevel bookkeeping runs for a window another client reparents and maps. Its
// events arrive through a GDK filter; X errors from a tray that went meanwhile are trapped.
#include "shell/gtk/xembed_tray_icon.h"

#include "base/c_ptr.h"
#include "base/run_guarded.h"
#include "shell/gtk/guarded_signal.h"
#include "shell/gtk/log_target.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <fmt/format.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <utility>

namespace palvo::shell::gtk {

namespace {

constexpr long system_tray_request_dock = 0;
constexpr unsigned long xembed_version = 0;
constexpr unsigned long xembed_mapped = 1;
// How long the pointer rests on the icon before its tooltip shows, as GTK waits for its own.
constexpr guint tooltip_delay_ms = 500;

Atom atom(Display* display, char const* name)
{
    return XInternAtom(display, name, False);
}

std::string tray_selection_name(Display* display)
{
    return fmt::format("_NET_SYSTEM_TRAY_S{}", DefaultScreen(display));
}

} // namespace

XembedTrayIcon::XembedTrayIcon(GdkPixbuf* image, std::string const& tooltip,
    std::vector<TrayMenuEntry> const& entries, std::shared_ptr<TrayMenuHandler> const& handler)
    : m_tooltip(tooltip)
    , m_image(retain_gobject(image))
    , m_menu(adopt_gobject(GTK_MENU(gtk_menu_new())))
    , m_tooltip_window(retain_gobject(GTK_WINDOW(gtk_window_new(GTK_WINDOW_POPUP))))
{
    for (auto const& entry : entries) {
        auto* widget = entry.separator ? gtk_separator_menu_item_new()
                                       : gtk_menu_item_new_with_label(entry.text.c_str());
        gtk_menu_shell_append(GTK_MENU_SHELL(m_menu.get()), widget);
        if (entry.separator)
            continue;
        auto choice = std::make_unique<TrayEntryChoice>(TrayEntryChoice { entry.id, handler });
        connect_guarded<&TrayEntryChoice::choose>(widget, "activate", choice.get());
        m_items.emplace_back(retain_gobject(widget), std::move(choice));
    }
    gtk_widget_show_all(GTK_WIDGET(m_menu.get()));
    gtk_container_add(GTK_CONTAINER(m_tooltip_window.get()), gtk_label_new(tooltip.c_str()));
    gtk_container_set_border_width(GTK_CONTAINER(m_tooltip_window.get()), 4);
    gtk_window_set_type_hint(m_tooltip_window.get(), GDK_WINDOW_TYPE_HINT_TOOLTIP);

    auto* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    m_display = gdk_x11_display_get_xdisplay(display);
    m_root = DefaultRootWindow(m_display);
    // A tray manager announces itself with a MANAGER message to the root window, sent to
    // its StructureNotify listeners: added to what GDK already listens for there.
    XWindowAttributes attributes;
    XGetWindowAttributes(m_display, m_root, &attributes);
    XSelectInput(m_display, m_root, attributes.your_event_mask | StructureNotifyMask);
    gdk_window_add_filter(nullptr, &XembedTrayIcon::filter, this);
}

XembedTrayIcon::~XembedTrayIcon()
{
    hide_tooltip();
    if (m_display) {
        gdk_window_remove_filter(nullptr, &XembedTrayIcon::filter, this);
        destroy_window();
    }
    for (auto const& [item, choice] : m_items)
        g_signal_handlers_disconnect_by_data(item.get(), choice.get());
    gtk_widget_destroy(GTK_WIDGET(m_menu.get()));
    gtk_widget_destroy(GTK_WIDGET(m_tooltip_window.get()));
}

void XembedTrayIcon::set_visible(bool visible)
{
    if (!m_display)
        return;
    if (visible && m_window == None) {
        create_window();
        dock();
    } else if (!visible) {
        destroy_window();
    }
}

void XembedTrayIcon::create_window()
{
    XSetWindowAttributes attributes {};
    attributes.background_pixmap = ParentRelative;
    attributes.event_mask
        = ExposureMask | ButtonPressMask | StructureNotifyMask | EnterWindowMask | LeaveWindowMask;
    m_window = XCreateWindow(m_display, m_root, 0, 0, 24, 24, 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixmap | CWEventMask, &attributes);
    unsigned long info[] = { xembed_version, xembed_mapped };
    auto info_atom = atom(m_display, "_XEMBED_INFO");
    XChangeProperty(m_display, m_window, info_atom, info_atom, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(info), 2);
    XStoreName(m_display, m_window, m_tooltip.c_str());
    XChangeProperty(m_display, m_window, atom(m_display, "_NET_WM_NAME"), atom(m_display, "UTF8_STRING"), 8,
        PropModeReplace, reinterpret_cast<unsigned char const*>(m_tooltip.data()),
        static_cast<int>(m_tooltip.size()));
    m_width = m_height = 24;
}

void XembedTrayIcon::destroy_window()
{
    if (m_window == None)
        return;
    auto* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    XDestroyWindow(m_display, m_window);
    XFlush(m_display);
    gdk_x11_display_error_trap_pop_ignored(display);
    m_window = None;
}

// Asks the screen's tray manager, if there is one, to dock the window.
void XembedTrayIcon::dock()
{
    if (m_window == None)
        return;
    auto manager = XGetSelectionOwner(m_display, atom(m_display, tray_selection_name(m_display).c_str()));
    if (manager == None)
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = manager;
    event.xclient.message_type = atom(m_display, "_NET_SYSTEM_TRAY_OPCODE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = system_tray_request_dock;
    event.xclient.data.l[2] = static_cast<long>(m_window);
    auto* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    XSendEvent(m_display, manager, False, NoEventMask, &event);
    XFlush(m_display);
    gdk_x11_display_error_trap_pop_ignored(display);
}

GdkFilterReturn XembedTrayIcon::filter(GdkXEvent* xevent, GdkEvent*, gpointer self)
{
    GdkFilterReturn result = GDK_FILTER_CONTINUE;
    run_guarded(log_target,
        [&] { result = static_cast<XembedTrayIcon*>(self)->on_event(*static_cast<XEvent const*>(xevent)); });
    return result;
}

GdkFilterReturn XembedTrayIcon::on_event(XEvent const& event)
{
    if (event.type == ClientMessage && event.xclient.window == m_root
        && event.xclient.message_type == atom(m_display, "MANAGER")
        && static_cast<Atom>(event.xclient.data.l[1])
            == atom(m_display, tray_selection_name(m_display).c_str())) {
        dock(); // a tray came: it docks the window it is asked to, also after a restart
        return GDK_FILTER_CONTINUE;
    }
    if (m_window == None || event.xany.window != m_window)
        return GDK_FILTER_CONTINUE;
    switch (event.type) {
    case ConfigureNotify:
        m_width = event.xconfigure.width;
        m_height = event.xconfigure.height;
        break;
    case ReparentNotify:
        // The tray went and the server handed the window back to the root, mapped: it
        // goes, and a fresh one waits for the next tray.
        if (event.xreparent.parent == m_root) {
            destroy_window();
            create_window();
            dock();
        }
        break;
    case EnterNotify:
        hide_tooltip();
        m_tooltip_at = { event.xcrossing.x_root, event.xcrossing.y_root };
        m_tooltip_timer = g_timeout_add(
            tooltip_delay_ms,
            [](gpointer self) -> gboolean {
                run_guarded(log_target, [&] { static_cast<XembedTrayIcon*>(self)->show_tooltip(); });
                return G_SOURCE_REMOVE;
            },
            this);
        break;
    case LeaveNotify:
        hide_tooltip();
        break;
    case Expose:
        if (event.xexpose.count == 0)
            draw();
        break;
    case ButtonPress:
        hide_tooltip();
        if (event.xbutton.button == Button1 || event.xbutton.button == Button3)
            pop_up_menu(event.xbutton);
        break;
    default:
        break;
    }
    return GDK_FILTER_REMOVE;
}

// The image scaled to the window, over the tray's own background.
void XembedTrayIcon::draw()
{
    auto* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    XClearWindow(m_display, m_window);
    if (m_image) {
        int size = std::max(1, std::min(m_width, m_height));
        auto scaled = adopt_gobject(gdk_pixbuf_scale_simple(m_image.get(), size, size, GDK_INTERP_BILINEAR));
        CPtr<cairo_surface_t, &cairo_surface_destroy> surface { cairo_xlib_surface_create(
            m_display, m_window, DefaultVisual(m_display, DefaultScreen(m_display)), m_width, m_height) };
        CPtr<cairo_t, &cairo_destroy> cairo { cairo_create(surface.get()) };
        gdk_cairo_set_source_pixbuf(
            cairo.get(), scaled.get(), (m_width - size) / 2.0, (m_height - size) / 2.0);
        cairo_paint(cairo.get());
        cairo_surface_flush(surface.get());
    }
    XFlush(m_display);
    gdk_x11_display_error_trap_pop_ignored(display);
}

void XembedTrayIcon::hide_tooltip()
{
    if (m_tooltip_timer != 0)
        g_source_remove(std::exchange(m_tooltip_timer, 0));
    gtk_widget_hide(GTK_WIDGET(m_tooltip_window.get()));
}

// The tooltip just below and right of where the pointer came in, as GTK places its own.
void XembedTrayIcon::show_tooltip()
{
    m_tooltip_timer = 0;
    auto [x, y] = m_tooltip_at;
    gtk_widget_show_all(GTK_WIDGET(m_tooltip_window.get()));
    int width = 0;
    int height = 0;
    gtk_window_get_size(m_tooltip_window.get(), &width, &height);
    auto* monitor = gdk_display_get_monitor_at_point(gdk_display_get_default(), x, y);
    GdkRectangle area { x, y, width, height };
    if (monitor)
        gdk_monitor_get_workarea(monitor, &area);
    int left = std::clamp(x + 8, area.x, std::max(area.x, area.x + area.width - width));
    int top = std::clamp(y + 16, area.y, std::max(area.y, area.y + area.height - height));
    if (top < y + 16)
        top = std::max(area.y, y - 8 - height); // a tray at the bottom: above the pointer
    gtk_window_move(m_tooltip_window.get(), left, top);
}

// The menu at the pointer, as GTK pops one up for a click: the press stands in as the
// event that opened it, so that its grab takes over the press's own.
void XembedTrayIcon::pop_up_menu(XButtonEvent const& press)
{
    auto* display = gdk_display_get_default();
    CPtr<GdkEvent, &gdk_event_free> event { gdk_event_new(GDK_BUTTON_PRESS) };
    auto* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    event->button.window = GDK_WINDOW(g_object_ref(root));
    event->button.time = static_cast<guint32>(press.time);
    event->button.x = event->button.x_root = press.x_root;
    event->button.y = event->button.y_root = press.y_root;
    event->button.button = press.button;
    gdk_event_set_device(event.get(), gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    gtk_menu_popup_at_pointer(m_menu.get(), event.get());
}

} // namespace palvo::shell::gtk
