#pragma once

#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/window_shape.h"
#include "shell/gtk/window_stacking.h"
#include "shell/window.h"
#include "shell/window_definition.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace palvo::shell::gtk {

class DisplayCache;
class WebViewWindow;

// What a window reports to whoever built it. UI thread only.
class WebViewHost {
public:
    virtual ~WebViewHost() = default;
    // A message of the page API; answered through the reply, now or later.
    virtual void on_page_message(WebViewWindow&, JSCValue* message, WebKitScriptMessageReply* reply) = 0;
    // The GtkWindow was destroyed; the host releases this object later, never inside the call.
    virtual void on_window_destroyed(WebViewWindow&) = 0;
    // The monitors as last read, shared by the host's windows.
    virtual DisplayCache& display_cache() = 0;
    // The window was mapped for the first time, or its page can no longer get that far (its
    // load failed, its web process ended). Once per window.
    virtual void on_page_settled(WebViewWindow&) = 0;
};

struct WebViewOptions {
    WebKitWebContext* context { nullptr };
    // A view whose web process this one shares (its context with it); none: a process of its own.
    WebKitWebView* related_view { nullptr };
    std::vector<std::string> const* page_scripts { nullptr };
    bool controlled_by_automation { false };
    bool developer_extras { false };
    // Paint and composite on the CPU (WebKit's hardware acceleration never used); else WebKit's
    // default.
    bool on_cpu { false };
    // The page waits for load_page() instead of loading as the window is built.
    bool hold_page_load { false };
};

// UI thread only. One GtkWindow holding one WebKitWebView, built from a window
// definition. Requests and events use physical pixels: GDK's logical pixels
// times the window's scale factor. Navigation is kept inside the app's origin.
class WebViewWindow final : public Window {
public:
    static std::unique_ptr<WebViewWindow> create(
        WebViewHost& host, WindowDefinition const& definition, WebViewOptions const& options);
    ~WebViewWindow() override;

    WebViewWindow(WebViewWindow const&) = delete;
    WebViewWindow& operator=(WebViewWindow const&) = delete;

    WebKitWebView* web_view() const { return m_web_view.get(); }
    // The native window, for code that must reach past the Window interface (X11 hints, tests).
    GtkWindow* gtk_window() const { return m_window.get(); }
    bool destroyed() const { return m_destroyed; }
    // The X window id it got when built, kept after its destruction (0 if it had none).
    NativeHandle native_window_id() const { return m_native_id; }
    // True while the main frame shows a page of the app's own origin.
    bool shows_app_page() const;
    // Starts the page load that the window was built to hold; nothing otherwise.
    void load_page();
    // The secret that this view's page API sends with every command.
    std::string const& page_token() const { return m_page_token; }

    std::string const& label() const override { return m_definition.label; }

    ListenerId add_event_handler(WindowEventHandler) override;
    void remove_event_handler(ListenerId) override;

    // The desktop's calls on this window, in physical pixels.
    // The outer rectangle in root coordinates (the frame extents once mapped).
    std::optional<NativeRect> native_rect() const;
    PhysicalSize client_size() const;
    // On the desktop: kept below every other window, on every workspace, in no task list
    // or pager, as a desktop's own widgets are; off, the definition's hints again.
    void set_on_desktop(bool);
    bool on_desktop() const { return m_stacking.on_desktop(); }
    // Moves and sizes the fixed-size window through GTK (its size request follows),
    // raises it, and shows it without taking the focus, as asked.
    void place_natively(std::optional<PhysicalPosition>, std::optional<PhysicalSize>, bool raise, bool show);
    // Maps the window without giving it the focus; whether it was visible before.
    bool show_without_focus();
    // A rounded-rectangle shape (physical pixels), or none to clear the shape. Without one,
    // a transparent window has the card's rounded corners while no compositor runs.
    void set_shape(std::optional<NativeRect> rect, std::int32_t ellipse_width, std::int32_t ellipse_height);
    // Reports the last configure's move and resize now if they still wait for their timer.
    void report_configure();

private:
    WebViewWindow(WebViewHost& host, WindowDefinition definition);

    // The Window calls, past the check that the window lives.
    Expected<void> check_alive() const override;
    Expected<void> show_impl() override;
    Expected<void> hide_impl() override;
    Expected<void> set_focus_impl() override;
    Expected<void> minimize_impl() override;
    Expected<void> unminimize_impl() override;
    Expected<void> maximize_impl() override;
    Expected<void> unmaximize_impl() override;
    Expected<void> set_decorations_impl(bool) override;
    Expected<void> set_fullscreen_impl(bool) override;
    Expected<void> set_always_on_top_impl(bool) override;
    Expected<void> set_always_on_bottom_impl(bool) override;
    Expected<void> set_outer_position_impl(PhysicalPosition) override;
    Expected<void> set_inner_size_impl(PhysicalSize) override;
    Expected<void> set_background_color_impl(RgbColor) override;

    Expected<bool> is_visible_impl() const override;
    Expected<bool> is_minimized_impl() const override;
    Expected<bool> is_maximized_impl() const override;
    Expected<bool> is_decorated_impl() const override;
    Expected<bool> is_fullscreen_impl() const override;
    Expected<bool> is_always_on_top_impl() const override;
    Expected<PhysicalPosition> outer_position_impl() const override;
    Expected<PhysicalSize> inner_size_impl() const override;
    Expected<PhysicalSize> outer_size_impl() const override;
    Expected<double> scale_factor_impl() const override;
    Expected<bool> is_focused_impl() const override;
    Expected<PhysicalPosition> cursor_position_impl() const override;
    Expected<NativeHandle> native_handle_impl() const override;
    Expected<std::vector<Monitor>> available_monitors_impl() const override;
    Expected<std::optional<Monitor>> primary_monitor_impl() const override;
    Expected<MonitorLayout> monitor_layout_impl() const override;

    void build(WebViewOptions const& options);
    void apply_definition();
    // The card's corners fitted to the window's size as configured, else as GTK has it.
    void update_corner_shape(std::optional<std::pair<int, int>> configured = std::nullopt);
    void connect_signals();
    void disconnect_signals();
    int scale() const;
    // Physical pixels to GDK's logical ones: the position (a later show keeps it) and the
    // size (a fixed-size window's size request follows).
    void move_scaled(PhysicalPosition);
    void resize_scaled(PhysicalSize);
    // Where the window is on the screen, in GDK's logical pixels.
    std::pair<int, int> screen_position() const;
    void emit_event(WindowEvent const& event);

    // Signal handlers, connected through connect_guarded; an event's answer false lets
    // GTK's own handling run too.
    bool on_configure(GdkEventConfigure* event);
    bool on_delete_event(GdkEvent*);
    void on_close(); // the page's close request
    bool on_delete(); // a close request, from either
    bool on_window_state(GdkEventWindowState* event);
    bool on_focus_in(GdkEvent*);
    bool on_focus_out(GdkEvent*);
    void on_realize();
    void on_composited_changed();
    void on_scale_factor_changed(GParamSpec*);
    void on_destroy();
    void cancel_configure_timer(); // the pending report stays pending
    bool on_decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    bool on_context_menu(WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*);
    void on_web_process_terminated(WebKitWebProcessTerminationReason reason);
    void on_map();
    bool on_load_failed(WebKitLoadEvent, char const* uri, GError*);
    void settle(); // tells the host once
    bool on_script_message(JSCValue* message, WebKitScriptMessageReply* reply);

    WebViewHost& m_host;
    WindowDefinition m_definition;
    GObjectPtr<GtkWindow> m_window;
    GObjectPtr<WebKitWebView> m_web_view;
    std::string m_page_token;
    GObjectPtr<WebKitUserContentManager> m_content;
    GObjectPtr<GtkCssProvider> m_background; // the window's own colour, once one is set

    std::map<ListenerId, WindowEventHandler> m_handlers;
    ListenerId m_next_listener { 1 };

    std::optional<PhysicalPosition> m_last_position;
    std::optional<PhysicalSize> m_last_size;
    // The last configure, whose move and resize wait for the timer.
    struct PendingConfigure {
        int width;
        int height;
        int scale;
    };
    std::optional<PendingConfigure> m_pending_configure;
    guint m_configure_timer { 0 };
    std::optional<std::pair<int, int>> m_position_when_hidden; // GDK logical pixels
    int m_last_scale { 1 };
    GdkWindowState m_state {};
    bool m_destroyed { false };
    bool m_page_load_held { false };
    bool m_settled { false };
    WindowStacking m_stacking;
    WindowShape m_shape;
    NativeHandle m_native_id { 0 };
};

} // namespace palvo::shell::gtk
