// One top-level window and its web view. The definition's flags map onto GTK
// window hints before the window is first shown (its place among the others is
// WindowStacking's, its shape WindowShape's); GTK's signals become the shell's
// window events. GDK works in logical pixels, the shell in physical ones: every
// request and report is scaled by the window's scale factor.
// The web view shows only the app's own pages: other navigations are refused.
//
// Lifetime: GTK owns the toplevel; this object holds one reference of its own to
// the window and the web view. A close request that no handler prevents
// destroys the GtkWindow; "destroy" disconnects every handler and tells the host,
// which releases this object later. The destructor destroys a window still alive.
#include "shell/gtk/web_view_window.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "base/saturate.h"
#include "base/try.h"
#include "shell/gtk/app_context_menu.h"
#include "shell/gtk/app_uri.h"
#include "shell/gtk/display_cache.h"
#include "shell/gtk/guarded_signal.h"
#include "shell/gtk/log_target.h"
#include "shell/gtk/monitors.h"
#include "shell/gtk/page_content.h"
#include "shell/gtk/window_manager_functions.h"
#include "shell/gtk/x11_tree.h"

#include <fmt/format.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <string_view>

namespace palvo::shell::gtk {

namespace {

// How long the configures of a move are gathered into one report.
constexpr guint configure_report_delay_ms = 100;

Error destroyed_error()
{
    return Error { "the window was destroyed" };
}

// A requested size in logical pixels: at least one each way. A stored size may be up
// to 4294967295 pixels: beyond int it is held at the largest, never wrapped.
std::pair<int, int> logical_size(PhysicalSize size, int scale)
{
    return { std::max(physical_to_logical(size.width, scale), 1),
        std::max(physical_to_logical(size.height, scale), 1) };
}

// A navigation whose check threw stays put.
bool refuse_decision(WebKitPolicyDecision* decision, WebKitPolicyDecisionType)
{
    webkit_policy_decision_ignore(decision);
    return true;
}

bool answer_internal_error(JSCValue*, WebKitScriptMessageReply* reply)
{
    webkit_script_message_reply_return_error_message(reply, "internal error");
    return true;
}

} // namespace

std::unique_ptr<WebViewWindow> WebViewWindow::create(
    WebViewHost& host, WindowDefinition const& definition, WebViewOptions const& options)
{
    std::unique_ptr<WebViewWindow> window { new WebViewWindow(host, definition) };
    window->build(options);
    return window;
}

WebViewWindow::WebViewWindow(WebViewHost& host, WindowDefinition definition)
    : m_host(host)
    , m_definition(std::move(definition))
    , m_stacking(m_definition)
    , m_shape(m_definition.transparent)
{ }

WebViewWindow::~WebViewWindow()
{
    disconnect_signals();
    if (!m_destroyed && m_window) {
        m_destroyed = true;
        gtk_widget_destroy(GTK_WIDGET(m_window.get()));
    }
}

void WebViewWindow::build(WebViewOptions const& options)
{
    static std::vector<std::string> const no_scripts;
    m_page_token = make_page_token();
    m_content
        = make_user_content_manager(options.page_scripts ? *options.page_scripts : no_scripts, m_page_token);

    m_window = retain_gobject(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
    // A related view brings its web process, its context and its automation flag (WebKit
    // takes the flag from it and complains when one is given too); the content manager
    // (with this view's page token) and the settings stay this view's own.
    auto automated = static_cast<gboolean>(options.controlled_by_automation);
    m_web_view = adopt_gobject(WEBKIT_WEB_VIEW(options.related_view
            ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", options.related_view, "user-content-manager",
                m_content.get(), nullptr)
            : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", options.context, "user-content-manager",
                m_content.get(), "is-controlled-by-automation", automated, nullptr)));

    auto* settings = webkit_web_view_get_settings(m_web_view.get());
    webkit_settings_set_enable_developer_extras(settings, options.developer_extras);
    webkit_settings_set_enable_javascript(settings, !m_definition.javascript_disabled);
    if (options.on_cpu)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    apply_definition();
    gtk_container_add(GTK_CONTAINER(m_window.get()), GTK_WIDGET(m_web_view.get()));
    gtk_widget_show(GTK_WIDGET(m_web_view.get()));
    connect_signals();
    // The native window exists from here on, shown or not: callers ask for it first.
    gtk_widget_realize(GTK_WIDGET(m_window.get()));
    m_native_id = native_handle().value_or(0);
    m_last_scale = scale();

    m_page_load_held = true;
    if (!options.hold_page_load)
        load_page();
    if (m_definition.visible)
        gtk_widget_show(GTK_WIDGET(m_window.get()));
}

void WebViewWindow::load_page()
{
    if (!m_page_load_held || m_destroyed)
        return;
    m_page_load_held = false;
    webkit_web_view_load_uri(m_web_view.get(), app_page_uri(m_definition.url).c_str());
}

void WebViewWindow::apply_definition()
{
    auto* window = m_window.get();
    auto const& d = m_definition;
    gtk_window_set_title(window, d.title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(d.width), static_cast<int>(d.height));
    gtk_window_set_resizable(window, d.resizable);
    if (!d.resizable) // a fixed-size GTK window takes its size request, not its default size
        gtk_widget_set_size_request(
            GTK_WIDGET(window), static_cast<int>(d.width), static_cast<int>(d.height));
    gtk_window_set_decorated(window, d.decorations);
    gtk_window_set_deletable(window, d.closable);
    gtk_window_set_skip_taskbar_hint(window, d.skip_taskbar);
    gtk_window_set_skip_pager_hint(window, d.skip_taskbar);
    gtk_window_set_focus_on_map(window, d.focus);
    gtk_window_set_accept_focus(window, d.focusable);
    gtk_window_set_keep_above(window, d.always_on_top);
    gtk_window_set_keep_below(window, d.always_on_bottom);
    if (d.center)
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    if (d.maximized)
        gtk_window_maximize(window);
    if (d.fullscreen)
        gtk_window_fullscreen(window);
    if (d.visible_on_all_workspaces)
        gtk_window_stick(window);

    if (d.transparent) {
        auto* widget = GTK_WIDGET(window);
        gtk_widget_set_app_paintable(widget, TRUE);
        if (auto* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
            gtk_widget_set_visual(widget, visual);
        GdkRGBA clear { 0, 0, 0, 0 };
        webkit_web_view_set_background_color(m_web_view.get(), &clear);
    }
}

void WebViewWindow::connect_signals()
{
    auto* window = m_window.get();
    auto* view = m_web_view.get();

    connect_guarded<&WebViewWindow::on_configure>(window, "configure-event", this);
    connect_guarded<&WebViewWindow::on_delete_event, true>(window, "delete-event", this);
    connect_guarded<&WebViewWindow::on_window_state>(window, "window-state-event", this);
    connect_guarded<&WebViewWindow::on_scale_factor_changed>(window, "notify::scale-factor", this);
    connect_guarded<&WebViewWindow::on_focus_in>(window, "focus-in-event", this);
    connect_guarded<&WebViewWindow::on_focus_out>(window, "focus-out-event", this);
    connect_guarded<&WebViewWindow::on_realize>(window, "realize", this);
    // A compositing manager starting or ending (the owner of _NET_WM_CM_S<screen> changes).
    connect_guarded<&WebViewWindow::on_composited_changed>(
        gtk_widget_get_screen(GTK_WIDGET(window)), "composited-changed", this);
    connect_guarded<&WebViewWindow::on_destroy>(window, "destroy", this);
    connect_guarded<&WebViewWindow::on_map>(window, "map", this);

    connect_guarded<&WebViewWindow::on_decide_policy, &refuse_decision>(view, "decide-policy", this);
    // window.close() and the automation's close request count as the close button:
    // the window's handlers decide (the main window hides).
    connect_guarded<&WebViewWindow::on_close>(view, "close", this);
    connect_guarded<&WebViewWindow::on_context_menu, true>(view, "context-menu", this);
    connect_guarded<&WebViewWindow::on_web_process_terminated>(view, "web-process-terminated", this);
    connect_guarded<&WebViewWindow::on_load_failed>(view, "load-failed", this);

    connect_guarded<&WebViewWindow::on_script_message, &answer_internal_error>(
        m_content.get(), "script-message-with-reply-received::palvo", this);
}

void WebViewWindow::disconnect_signals()
{
    cancel_configure_timer();
    if (m_window) {
        g_signal_handlers_disconnect_by_data(m_window.get(), this);
        g_signal_handlers_disconnect_by_data(gtk_widget_get_screen(GTK_WIDGET(m_window.get())), this);
    }
    if (m_web_view)
        g_signal_handlers_disconnect_by_data(m_web_view.get(), this);
    if (m_content)
        g_signal_handlers_disconnect_by_data(m_content.get(), this);
}

bool WebViewWindow::shows_app_page() const
{
    if (m_destroyed)
        return false;
    char const* uri = webkit_web_view_get_uri(m_web_view.get());
    return uri && is_app_uri(uri);
}

Expected<void> WebViewWindow::check_alive() const
{
    if (m_destroyed)
        return std::unexpected(destroyed_error());
    return {};
}

int WebViewWindow::scale() const
{
    return std::max(gtk_widget_get_scale_factor(GTK_WIDGET(m_window.get())), 1);
}

void WebViewWindow::emit_event(WindowEvent const& event)
{
    report_configure();
    auto handlers = m_handlers; // a handler may add or remove handlers
    for (auto const& [id, handler] : handlers) {
        if (m_handlers.contains(id))
            handler(event);
    }
}

// The position read costs a few X round trips (the frame), so one read, a short while
// after the first configure, stands for all the configures until then: a drag moves the
// window on every pointer move, and the replies queued meanwhile go out first. Anything
// that emits an event or changes what the position means reports it first, so the
// events keep their order and the last configure's values.
bool WebViewWindow::on_configure(GdkEventConfigure* event)
{
    m_pending_configure = PendingConfigure { event->width, event->height, scale() };
    update_corner_shape(std::pair { event->width, event->height });
    if (m_configure_timer != 0)
        return false;
    m_configure_timer = g_timeout_add_full(
        G_PRIORITY_DEFAULT, configure_report_delay_ms,
        [](gpointer self) -> gboolean {
            auto* window = static_cast<WebViewWindow*>(self);
            window->m_configure_timer = 0;
            run_guarded(log_target, [&] { window->report_configure(); });
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    return false;
}

void WebViewWindow::cancel_configure_timer()
{
    if (m_configure_timer != 0) {
        g_source_remove(m_configure_timer);
        m_configure_timer = 0;
    }
}

void WebViewWindow::report_configure()
{
    cancel_configure_timer();
    if (!m_pending_configure || m_destroyed)
        return;
    auto configured = *m_pending_configure;
    m_pending_configure.reset();
    auto [x, y] = screen_position();
    int s = configured.scale;
    PhysicalPosition position = physical_position(x, y, s);
    PhysicalSize size = physical_size(configured.width, configured.height, s);
    if (position != m_last_position) {
        m_last_position = position;
        emit_event({ .kind = WindowEventKind::Moved, .position = position });
    }
    if (size != m_last_size) {
        m_last_size = size;
        emit_event({ .kind = WindowEventKind::Resized, .size = size });
    }
}

bool WebViewWindow::on_delete_event(GdkEvent*)
{
    return on_delete();
}

void WebViewWindow::on_close()
{
    if (!m_destroyed)
        on_delete();
}

bool WebViewWindow::on_delete()
{
    bool prevent = false;
    emit_event({ .kind = WindowEventKind::CloseRequested, .prevent_close = &prevent });
    if (!prevent && !m_destroyed)
        gtk_widget_destroy(GTK_WIDGET(m_window.get()));
    return true;
}

bool WebViewWindow::on_window_state(GdkEventWindowState* event)
{
    report_configure(); // under the state the window had when it moved
    m_state = event->new_window_state;
    m_stacking.on_window_state(*event);
    return false;
}

bool WebViewWindow::on_focus_in(GdkEvent*)
{
    emit_event({ .kind = WindowEventKind::Focused });
    return false;
}

bool WebViewWindow::on_focus_out(GdkEvent*)
{
    emit_event({ .kind = WindowEventKind::Blurred });
    return false;
}

void WebViewWindow::on_realize()
{
    apply_window_manager_functions(m_window.get(), m_definition);
    update_corner_shape();
}

void WebViewWindow::on_composited_changed()
{
    update_corner_shape();
}

void WebViewWindow::on_scale_factor_changed(GParamSpec*)
{
    int s = scale();
    if (s == m_last_scale)
        return;
    m_last_scale = s;
    emit_event({ .kind = WindowEventKind::ScaleFactorChanged, .scale_factor = static_cast<double>(s) });
}

void WebViewWindow::on_destroy()
{
    if (m_destroyed)
        return;
    report_configure();
    m_destroyed = true;
    emit_event({ .kind = WindowEventKind::Destroyed });
    m_handlers.clear();
    disconnect_signals();
    m_host.on_window_destroyed(*this);
}

bool WebViewWindow::on_decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return false;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    char const* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string_view target = uri ? uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION
        && (is_app_uri(target) || target == "about:blank"))
        return false;
    log::warn(log_target, "refused navigation of window {} to {}", label(), target);
    webkit_policy_decision_ignore(decision);
    return true;
}

// No browsing entries in an app page; text fields keep their editing menu.
bool WebViewWindow::on_context_menu(WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*)
{
    return !keep_app_entries(menu); // true: no menu at all
}

void WebViewWindow::on_web_process_terminated(WebKitWebProcessTerminationReason reason)
{
    log::error(log_target, "the web process of window {} ended ({})", label(), static_cast<int>(reason));
    settle();
}

void WebViewWindow::on_map()
{
    settle();
}

bool WebViewWindow::on_load_failed(WebKitLoadEvent, char const*, GError*)
{
    settle();
    return false; // WebKit's own error page
}

void WebViewWindow::settle()
{
    if (m_settled)
        return;
    m_settled = true;
    m_host.on_page_settled(*this);
}

bool WebViewWindow::on_script_message(JSCValue* message, WebKitScriptMessageReply* reply)
{
    m_host.on_page_message(*this, message, reply);
    return true;
}

Expected<void> WebViewWindow::show_impl()
{
    report_configure(); // before its visibility changes
    auto* window = m_window.get();
    if (m_position_when_hidden && !gtk_widget_get_visible(GTK_WIDGET(window)))
        gtk_window_move(window, m_position_when_hidden->first, m_position_when_hidden->second);
    m_position_when_hidden.reset();
    bool hidden = !gtk_widget_get_visible(GTK_WIDGET(window));
    if (hidden)
        m_stacking.apply_layer_hints(window);
    gtk_widget_show(GTK_WIDGET(window));
    if (hidden) // asked of the manager too: it may read the initial state after dropping it
        m_stacking.apply_layer_hints(window);
    return {};
}

Expected<void> WebViewWindow::hide_impl()
{
    report_configure(); // before its visibility changes
    auto* widget = GTK_WIDGET(m_window.get());
    if (gtk_widget_get_visible(widget)) {
        int x = 0;
        int y = 0;
        gtk_window_get_position(m_window.get(), &x, &y);
        m_position_when_hidden = std::pair { x, y };
    }
    gtk_widget_hide(widget);
    return {};
}

Expected<void> WebViewWindow::set_focus_impl()
{
    // A real server time stamp lets the window manager grant the focus.
    auto* widget = GTK_WIDGET(m_window.get());
    auto* gdk_window = gtk_widget_get_window(widget);
    if (!gdk_window || !GDK_IS_X11_WINDOW(gdk_window)) {
        gtk_window_present_with_time(m_window.get(), GDK_CURRENT_TIME);
        return {};
    }
    guint32 time = gdk_x11_get_server_time(gdk_window);
    // Asked by an application to activate a window on another workspace, openbox and marco
    // only mark it as wanting attention: it comes to the workspace the user is on (unless it
    // is on all of them), then is activated as a pager asks, which managers take as the user's.
    if (gtk_widget_get_visible(widget)) {
        gdk_x11_window_move_to_current_desktop(gdk_window);
        if (x11_activate(gdk_x11_window_get_xid(gdk_window), time))
            return {};
    }
    gtk_window_present_with_time(m_window.get(), time);
    return {};
}

Expected<void> WebViewWindow::minimize_impl()
{
    gtk_window_iconify(m_window.get());
    return {};
}

Expected<void> WebViewWindow::unminimize_impl()
{
    gtk_window_deiconify(m_window.get());
    return {};
}

Expected<void> WebViewWindow::maximize_impl()
{
    gtk_window_maximize(m_window.get());
    return {};
}

Expected<void> WebViewWindow::unmaximize_impl()
{
    gtk_window_unmaximize(m_window.get());
    return {};
}

Expected<void> WebViewWindow::set_decorations_impl(bool decorated)
{
    gtk_window_set_decorated(m_window.get(), decorated);
    return {};
}

Expected<void> WebViewWindow::set_fullscreen_impl(bool fullscreen)
{
    if (fullscreen)
        gtk_window_fullscreen(m_window.get());
    else
        gtk_window_unfullscreen(m_window.get());
    return {};
}

Expected<void> WebViewWindow::set_always_on_top_impl(bool on_top)
{
    m_stacking.set_always_on_top(m_window.get(), on_top);
    return {};
}

Expected<void> WebViewWindow::set_always_on_bottom_impl(bool on_bottom)
{
    m_stacking.set_always_on_bottom(m_window.get(), on_bottom);
    return {};
}

Expected<void> WebViewWindow::set_outer_position_impl(PhysicalPosition position)
{
    move_scaled(position);
    return {};
}

Expected<void> WebViewWindow::set_inner_size_impl(PhysicalSize size)
{
    resize_scaled(size);
    return {};
}

Expected<void> WebViewWindow::set_background_color_impl(RgbColor color)
{
    GdkRGBA rgba { color.red / 255.0, color.green / 255.0, color.blue / 255.0, 1.0 };
    webkit_web_view_set_background_color(m_web_view.get(), &rgba);
    // The window itself paints its theme's colour until the web view has drawn once.
    if (!m_background) {
        m_background = adopt_gobject(gtk_css_provider_new());
        gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(m_window.get())),
            GTK_STYLE_PROVIDER(m_background.get()), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    auto css = fmt::format(
        "window {{ background-color: #{:02x}{:02x}{:02x}; }}", color.red, color.green, color.blue);
    gtk_css_provider_load_from_data(m_background.get(), css.c_str(), -1, nullptr);
    return {};
}

Expected<bool> WebViewWindow::is_visible_impl() const
{
    return gtk_widget_get_visible(GTK_WIDGET(m_window.get())) != FALSE;
}

Expected<bool> WebViewWindow::is_minimized_impl() const
{
    return (m_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

Expected<bool> WebViewWindow::is_maximized_impl() const
{
    return gtk_window_is_maximized(m_window.get()) != FALSE;
}

Expected<bool> WebViewWindow::is_decorated_impl() const
{
    return gtk_window_get_decorated(m_window.get()) != FALSE;
}

Expected<bool> WebViewWindow::is_fullscreen_impl() const
{
    return (m_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

Expected<bool> WebViewWindow::is_always_on_top_impl() const
{
    return m_stacking.always_on_top();
}

Expected<PhysicalPosition> WebViewWindow::outer_position_impl() const
{
    auto [x, y] = screen_position();
    return physical_position(x, y, scale());
}

Expected<PhysicalSize> WebViewWindow::inner_size_impl() const
{
    int width = 0;
    int height = 0;
    gtk_window_get_size(m_window.get(), &width, &height);
    return physical_size(width, height, scale());
}

Expected<PhysicalSize> WebViewWindow::outer_size_impl() const
{
    auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(m_window.get()));
    if (!gdk_window || !gtk_widget_get_visible(GTK_WIDGET(m_window.get())))
        return inner_size_impl();
    GdkRectangle frame {};
    gdk_window_get_frame_extents(gdk_window, &frame);
    return physical_size(frame.width, frame.height, scale());
}

Expected<double> WebViewWindow::scale_factor_impl() const
{
    return static_cast<double>(scale());
}

Expected<bool> WebViewWindow::is_focused_impl() const
{
    return gtk_window_is_active(m_window.get()) != FALSE;
}

Expected<PhysicalPosition> WebViewWindow::cursor_position_impl() const
{
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(m_window.get())));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return std::unexpected(Error { "the display has no pointer" });
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return physical_position(x, y, scale());
}

Expected<std::vector<Monitor>> WebViewWindow::available_monitors_impl() const
{
    return TRY(monitor_layout_impl()).monitors;
}

Expected<NativeHandle> WebViewWindow::native_handle_impl() const
{
    auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(m_window.get()));
    if (!gdk_window || !GDK_IS_X11_WINDOW(gdk_window))
        return std::unexpected(Error { "the window has no X11 window" });
    return static_cast<NativeHandle>(gdk_x11_window_get_xid(gdk_window));
}

Expected<std::optional<Monitor>> WebViewWindow::primary_monitor_impl() const
{
    return TRY(monitor_layout_impl()).primary;
}

Expected<MonitorLayout> WebViewWindow::monitor_layout_impl() const
{
    return m_host.display_cache().monitor_layout(gtk_widget_get_display(GTK_WIDGET(m_window.get())));
}

std::optional<NativeRect> WebViewWindow::native_rect() const
{
    if (m_destroyed)
        return std::nullopt;
    int s = scale();
    auto* widget = GTK_WIDGET(m_window.get());
    auto* gdk_window = gtk_widget_get_window(widget);
    GdkRectangle frame {};
    if (gdk_window && gtk_widget_get_mapped(widget)) {
        gdk_window_get_frame_extents(gdk_window, &frame);
    } else { // not on the screen yet: where GTK will put it
        gtk_window_get_position(m_window.get(), &frame.x, &frame.y);
        gtk_window_get_size(m_window.get(), &frame.width, &frame.height);
    }
    return NativeRect { logical_to_physical(frame.x, s), logical_to_physical(frame.y, s),
        logical_to_physical(std::int64_t(frame.x) + frame.width, s),
        logical_to_physical(std::int64_t(frame.y) + frame.height, s) };
}

PhysicalSize WebViewWindow::client_size() const
{
    int width = 0;
    int height = 0;
    gtk_window_get_size(m_window.get(), &width, &height);
    return physical_size(width, height, scale());
}

void WebViewWindow::set_on_desktop(bool on_desktop)
{
    if (m_destroyed)
        return;
    m_stacking.set_on_desktop(m_window.get(), on_desktop);
}

void WebViewWindow::move_scaled(PhysicalPosition position)
{
    int s = scale();
    gtk_window_move(m_window.get(), physical_to_logical(position.x, s), physical_to_logical(position.y, s));
    m_position_when_hidden.reset();
}

void WebViewWindow::resize_scaled(PhysicalSize size)
{
    auto [width, height] = logical_size(size, scale());
    // A fixed-size window keeps its size request: it has to follow, down to the 8 x 72 tab.
    if (!m_definition.resizable)
        gtk_widget_set_size_request(GTK_WIDGET(m_window.get()), width, height);
    gtk_window_resize(m_window.get(), width, height);
}

std::pair<int, int> WebViewWindow::screen_position() const
{
    int x = 0;
    int y = 0;
    gtk_window_get_position(m_window.get(), &x, &y);
    return { x, y };
}

void WebViewWindow::place_natively(
    std::optional<PhysicalPosition> position, std::optional<PhysicalSize> size, bool raise, bool show)
{
    if (m_destroyed)
        return;
    if (position)
        move_scaled(*position);
    if (size) {
        auto [width, height] = logical_size(*size, scale());
        m_stacking.set_size(m_window.get(), width, height);
        resize_scaled(*size);
    }
    // A place and a size together reach the manager once more in one request, after GTK's
    // own (its size hints first, which bound what the manager grants): a manager that read
    // GTK's move with the old size kept more of that size on the screen than the new one has.
    if (position && size && gtk_widget_get_mapped(GTK_WIDGET(m_window.get()))) {
        gtk_container_check_resize(GTK_CONTAINER(m_window.get()));
        // Unsent only without an X display; GTK's own requests above stand then.
        (void)x11_move_resize(m_native_id,
            NativeRect { position->x, position->y, saturate_i32(std::int64_t(position->x) + size->width),
                saturate_i32(std::int64_t(position->y) + size->height) });
    }
    if (show)
        show_without_focus();
    if (raise)
        if (auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(m_window.get())))
            gdk_window_raise(gdk_window);
}

bool WebViewWindow::show_without_focus()
{
    if (m_destroyed)
        return false;
    auto* window = m_window.get();
    bool was_visible = gtk_widget_get_visible(GTK_WIDGET(window));
    if (!was_visible) {
        gtk_window_set_focus_on_map(window, FALSE);
        (void)show(); // refuses only a destroyed window, ruled out above
        gtk_window_set_focus_on_map(window, m_definition.focus);
    }
    return was_visible;
}

void WebViewWindow::set_shape(
    std::optional<NativeRect> rect, std::int32_t ellipse_width, std::int32_t ellipse_height)
{
    if (m_destroyed)
        return;
    m_shape.set(m_window.get(), rect, ellipse_width, ellipse_height, scale());
}

void WebViewWindow::update_corner_shape(std::optional<std::pair<int, int>> configured)
{
    if (!m_destroyed)
        m_shape.update_corners(m_window.get(), configured);
}

ListenerId WebViewWindow::add_event_handler(WindowEventHandler handler)
{
    auto id = m_next_listener++;
    if (!m_destroyed)
        m_handlers.emplace(id, std::move(handler));
    return id;
}

void WebViewWindow::remove_event_handler(ListenerId id)
{
    m_handlers.erase(id);
}

} // namespace palvo::shell::gtk
