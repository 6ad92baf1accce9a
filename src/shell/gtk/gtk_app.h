#pragma once

#include "base/c_ptr.h"
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/command_channel.h"
#include "shell/gtk/display_cache.h"
#include "shell/gtk/display_change_watch.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/gtk_tray.h"
#include "shell/gtk/status_notifier_host_watch.h"
#include "shell/gtk/web_view_window.h"
#include "shell/gtk/x11_desktop.h"
#include "shell/start_up.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace palvo::shell::gtk {

// The real application handle. Posting, shared state, events and exit work from
// any thread; windows, plugins and the web context belong to the UI thread, the
// thread that built this object and runs its loop.
class GtkApp final : public App, private WebViewHost {
public:
    // With main_view_on_cpu the main window's view paints and composites on the CPU.
    explicit GtkApp(AppConfig config, bool main_view_on_cpu);
    ~GtkApp() override;

    GtkApp(GtkApp const&) = delete;
    GtkApp& operator=(GtkApp const&) = delete;

    AppIdentity const& identity() const override { return m_config.identity; }
    void post_to_ui_thread(UiTask) override;
    bool is_ui_thread() const override;

    Window* window(std::string_view label) override;
    std::vector<Window*> windows() override;
    Expected<Window*> create_window(WindowDefinition const&) override;
    // Its image goes to "<runtime folder>/<identifier>-tray/<id>.png".
    Expected<void> create_tray(TrayDefinition) override;
    Desktop& desktop() override { return m_desktop; }
    // A StatusNotifier host on the session bus, or an XEmbed system tray on the screen.
    bool has_tray_host() const override;
    // GTK's prefer-dark setting, else a theme (GTK_THEME or the settings' name) named "*-dark".
    bool desktop_prefers_dark() const override;
    // The hooks see the screen's display and setting changes (the destruction of the desktop
    // window a window was on among them) and the window's destruction.
    bool set_window_subclass(NativeHandle, std::uint64_t id, SubclassProc) override;
    bool remove_window_subclass(NativeHandle, std::uint64_t id) override;

    void exit(int status) override;

    // UI thread: the plugins' initialization in configuration order; the first failure stops it.
    Expected<void, StartFailure> initialize_plugins();
    // UI thread: runs the loop (its first idle turn creates the windows and runs
    // setup) until exit is asked for; returns the exit status.
    int run();

protected:
    Expected<void> emit_impl(std::string_view event, std::string payload_json) override;
    Expected<void> emit_to_impl(
        std::string_view label, std::string_view event, std::string payload_json) override;
    std::optional<std::string> environment_variable(char const* name) const override;

private:
    void on_ready();
    void on_session_end();
    void ensure_web_context();
    void finish_exit(int status);
    // The script goes to the app pages of the window with this label, or of every window.
    void send_to_pages(std::string const& script, std::optional<std::string> const& label = std::nullopt);
    WebViewWindow* find_window(std::string_view label) const;
    WebViewWindow* find_window(NativeHandle) const;
    // The main window's view, else the first living one's; none without windows.
    // The driver's new session: it takes the main web view as each new one it asks for.
    void on_automation_started(WebKitAutomationSession*);
    WebKitWebView* main_web_view() const;

    void on_page_message(WebViewWindow&, JSCValue* message, WebKitScriptMessageReply* reply) override;
    void on_window_destroyed(WebViewWindow&) override;
    DisplayCache& display_cache() override { return m_display_cache; }
    void on_page_settled(WebViewWindow&) override;
    // The other windows' held pages load: the main page no longer needs the web process alone.
    void release_held_pages();

    AppConfig m_config;
    std::thread::id m_ui_thread;
    bool m_automation { false };
    bool m_developer_extras { false };
    bool m_main_view_on_cpu { false };
    // Until the main window first shows (or its page fails), later windows' pages wait:
    // they share its web process, and their scripts would delay its first render.
    bool m_pages_held { true };
    CPtr<GMainLoop, &g_main_loop_unref> m_loop;
    GObjectPtr<WebKitWebContext> m_web_context;
    GObjectPtr<WebKitAutomationSession> m_automation_session;
    CommandChannel m_channel;
    DisplayCache m_display_cache; // before the windows and the desktop that read it
    std::vector<std::unique_ptr<WebViewWindow>> m_windows; // creation order, living windows only
    std::vector<std::unique_ptr<GtkTray>> m_trays;
    X11Desktop m_desktop;
    std::unique_ptr<StatusNotifierHostWatch> m_tray_host; // with the first tray icon
    WindowSubclasses m_subclasses;
    std::unique_ptr<DisplayChangeWatch> m_display_changes; // with the first hook
    std::vector<guint> m_signal_sources;
    std::optional<int> m_exit_status;
};

} // namespace palvo::shell::gtk
