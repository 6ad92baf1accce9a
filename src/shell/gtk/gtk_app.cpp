// The real application: owns the configuration, the GLib main loop, the web
// context and the windows. Start-up runs in this order: plugins initialize (in
// configuration order); the loop starts; its first turn ("ready") creates every
// window whose definition says `create`, then runs the setup hook once. exit()
// raises the exit event for the plugins, quits the loop, and run() returns.
//
// Page calls arrive through a window's content manager, are checked here (the
// page must show the app's origin) and routed by the CommandChannel. Events are
// scripts queued to every app page (or one window's), never waited for.
#include "shell/gtk/gtk_app.h"

#include "base/fatal.h"
#include "base/log.h"
#include "base/run_guarded.h"
#include "base/try.h"
#include "shell/gtk/environment_switches.h"
#include "shell/gtk/glib_ptr.h"
#include "shell/gtk/guarded_signal.h"
#include "shell/gtk/log_target.h"
#include "shell/gtk/page_script.h"
#include "shell/gtk/script_reply_sink.h"
#include "shell/gtk/ui_thread.h"
#include "shell/gtk/web_context.h"
#include "shell/gtk/x11_selection.h"
#include "shell/start_up.h"

#include <fmt/format.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>

namespace palvo::shell::gtk {

namespace {

constexpr std::string_view xembed_tray_selection_prefix = "_NET_SYSTEM_TRAY_S";

// "0.3.2" as three numbers; what does not parse counts as 0.
std::array<guint64, 3> version_numbers(std::string_view version)
{
    std::array<guint64, 3> numbers {};
    for (auto& number : numbers) {
        auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), number);
        if (error != std::errc {})
            break;
        version.remove_prefix(static_cast<std::size_t>(end - version.data()));
        if (!version.starts_with('.'))
            break;
        version.remove_prefix(1);
    }
    return numbers;
}

void set_default_icon(std::vector<std::uint8_t> const& rgba, std::uint32_t size)
{
    if (size == 0 || rgba.size() != static_cast<std::size_t>(size) * size * 4)
        return;
    GBytesPtr bytes { g_bytes_new(rgba.data(), rgba.size()) };
    auto pixbuf = adopt_gobject(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
        static_cast<int>(size), static_cast<int>(size), static_cast<int>(size * 4)));
    gtk_window_set_default_icon(pixbuf.get());
}

// The window whose view the others share a web process with, and the one painted on the CPU
// where GL is software.
constexpr std::string_view main_window_label = "main";

} // namespace

GtkApp::GtkApp(AppConfig config, bool main_view_on_cpu)
    : m_config(std::move(config))
    , m_ui_thread(std::this_thread::get_id())
    , m_automation(automation_allowed())
    , m_developer_extras(developer_extras_allowed())
    , m_main_view_on_cpu(main_view_on_cpu)
    , m_loop(g_main_loop_new(nullptr, FALSE))
    , m_channel(*this, m_config)
    , m_desktop([this](NativeHandle handle) { return find_window(handle); }, m_display_cache,
          // The desktop changed under the windows on it: a setting change, which applies
          // their modes again.
          [this] { m_subclasses.deliver_to_all(setting_change_message); })
{
    set_default_icon(m_config.default_icon_rgba, m_config.default_icon_size);
}

GtkApp::~GtkApp()
{
    end_ui_posts();
    m_display_changes.reset();
    m_subclasses.clear();
    for (auto source : m_signal_sources)
        g_source_remove(source);
    // Trays first: their handlers reach into the app and its windows.
    m_trays.clear();
    m_windows.clear();
    if (m_automation_session)
        g_signal_handlers_disconnect_by_data(m_automation_session.get(), this);
    if (m_web_context)
        g_signal_handlers_disconnect_by_data(m_web_context.get(), this);
}

void GtkApp::post_to_ui_thread(UiTask task)
{
    gtk::post_to_ui_thread(std::move(task));
}

bool GtkApp::is_ui_thread() const
{
    return std::this_thread::get_id() == m_ui_thread;
}

WebViewWindow* GtkApp::find_window(std::string_view label) const
{
    for (auto const& window : m_windows) {
        if (!window->destroyed() && window->label() == label)
            return window.get();
    }
    return nullptr;
}

WebViewWindow* GtkApp::find_window(NativeHandle handle) const
{
    for (auto const& window : m_windows)
        if (!window->destroyed() && window->native_handle().value_or(0) == handle)
            return window.get();
    return nullptr;
}

Window* GtkApp::window(std::string_view label)
{
    return find_window(label);
}

std::vector<Window*> GtkApp::windows()
{
    std::vector<Window*> result;
    for (auto const& window : m_windows) {
        if (!window->destroyed())
            result.push_back(window.get());
    }
    return result;
}

Expected<Window*> GtkApp::create_window(WindowDefinition const& definition)
{
    if (find_window(definition.label))
        return std::unexpected(
            Error { fmt::format("a window with label `{}` already exists", definition.label) });
    ensure_web_context();
    // Later windows share the main window's web process: a second one costs little.
    auto window = WebViewWindow::create(*this, definition,
        WebViewOptions {
            .context = m_web_context.get(),
            .related_view = main_web_view(),
            .page_scripts = &m_config.page_scripts,
            .controlled_by_automation = m_automation,
            .developer_extras = m_developer_extras,
            .on_cpu = m_main_view_on_cpu && definition.label == main_window_label,
            .hold_page_load = m_pages_held && definition.label != main_window_label
                && find_window(main_window_label) != nullptr,
        });
    auto* created = window.get();
    m_windows.push_back(std::move(window));
    for (auto const& plugin : m_config.plugins)
        run_guarded(log_target, [&] { plugin->on_window_created(*created); });
    return created;
}

Expected<void> GtkApp::create_tray(TrayDefinition definition)
{
    if (std::ranges::any_of(m_trays, [&](auto const& tray) { return tray->id() == definition.id; }))
        return std::unexpected(
            Error { fmt::format("a tray icon with id `{}` already exists", definition.id) });
    auto runtime = TRY(runtime_folder());
    auto tray = TRY(GtkTray::create(std::move(definition), runtime / (identity().identifier + "-tray")));
    m_trays.push_back(std::move(tray));
    if (!m_tray_host)
        m_tray_host = std::make_unique<StatusNotifierHostWatch>();
    return {};
}

bool GtkApp::has_tray_host() const
{
    // A StatusNotifier host shows the icon; so does an XEmbed system tray (the owner of
    // the screen's tray selection), where the tray shows its XEmbed icon while no watcher runs.
    return m_tray_host
        && (m_tray_host->host_present() || x11_screen_selection_owned(xembed_tray_selection_prefix));
}

bool GtkApp::desktop_prefers_dark() const
{
    // The same rule the web views follow for the pages' prefers-color-scheme.
    auto dark_name = [](char const* name) {
        return name && (g_str_has_suffix(name, "-dark") || g_str_has_suffix(name, "-Dark"));
    };
    auto* settings = gtk_settings_get_default();
    if (!settings)
        return false;
    gboolean prefer_dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, nullptr);
    if (prefer_dark)
        return true;
    if (auto const* theme = g_getenv("GTK_THEME"))
        return dark_name(theme) || g_str_has_suffix(theme, ":dark");
    char* name = nullptr;
    g_object_get(settings, "gtk-theme-name", &name, nullptr);
    GCharPtr owned { name };
    return dark_name(owned.get());
}

bool GtkApp::set_window_subclass(NativeHandle handle, std::uint64_t id, SubclassProc proc)
{
    if (!find_window(handle))
        return false;
    if (!m_display_changes) {
        m_display_changes = DisplayChangeWatch::create(
            [this](std::uint32_t message) { m_subclasses.deliver_to_all(message); });
        if (!m_display_changes)
            return false;
    }
    m_subclasses.set(handle, id, std::move(proc));
    return true;
}

bool GtkApp::remove_window_subclass(NativeHandle handle, std::uint64_t id)
{
    return m_subclasses.remove(handle, id);
}

void GtkApp::ensure_web_context()
{
    if (m_web_context)
        return;
    WebContextOptions options;
    options.automation_allowed = m_automation;
    if (auto local = local_data_folder(), cache = cache_folder(); local && cache) {
        options.data_folder = *local / "webkit";
        options.cache_folder = *cache / "webkit";
    }
    m_web_context = make_web_context(m_config.assets, options);
    if (!m_automation)
        return;

    // The driver's new session takes the main web view; every view of this
    // context is under its control and shows up as one of its window handles.
    connect_guarded<&GtkApp::on_automation_started>(m_web_context.get(), "automation-started", this);
}

void GtkApp::on_automation_started(WebKitAutomationSession* session)
{
    CPtr<WebKitApplicationInfo, &webkit_application_info_unref> info { webkit_application_info_new() };
    webkit_application_info_set_name(info.get(), identity().product_name.c_str());
    auto version = version_numbers(identity().version);
    webkit_application_info_set_version(info.get(), version[0], version[1], version[2]);
    webkit_automation_session_set_application_info(session, info.get());
    if (m_automation_session)
        g_signal_handlers_disconnect_by_data(m_automation_session.get(), this);
    m_automation_session = retain_gobject(session);
    connect_guarded<&GtkApp::main_web_view>(session, "create-web-view", this);
}

WebKitWebView* GtkApp::main_web_view() const
{
    if (auto* main = find_window(main_window_label))
        return main->web_view();
    for (auto const& window : m_windows) {
        if (!window->destroyed())
            return window->web_view();
    }
    return nullptr;
}

Expected<void, StartFailure> GtkApp::initialize_plugins()
{
    return shell::initialize_plugins(
        *this, plugin_list(m_config.plugins), [this] { return m_exit_status.has_value(); });
}

int GtkApp::run()
{
    if (m_exit_status)
        return *m_exit_status;
    // Ready goes before anything posted so far: windows and setup come first.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer self) -> gboolean {
            run_guarded(log_target, [&] { static_cast<GtkApp*>(self)->on_ready(); });
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    // Logging out, a kill and Ctrl+C end palvo the way Quit does, on this thread.
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        m_signal_sources.push_back(g_unix_signal_add(
            signal,
            [](gpointer self) -> gboolean {
                run_guarded(log_target, [&] { static_cast<GtkApp*>(self)->on_session_end(); });
                return G_SOURCE_CONTINUE;
            },
            this));
    g_main_loop_run(m_loop.get());
    // A recovery thread may still sleep: what it posts from now on is refused.
    end_ui_posts();
    return m_exit_status.value_or(0);
}

void GtkApp::on_ready()
{
    if (m_exit_status)
        return;
    if (auto started = start_windows_and_setup(*this, m_config); !started)
        fatal_exit(started.error().exit_text());
}

void GtkApp::on_session_end()
{
    log::info(log_target, "the session ends: quitting");
    if (m_config.on_session_end)
        m_config.on_session_end(*this);
    else
        exit(0);
}

void GtkApp::exit(int status)
{
    if (!is_ui_thread()) {
        post_to_ui_thread([this, status] { finish_exit(status); });
        return;
    }
    finish_exit(status);
}

void GtkApp::finish_exit(int status)
{
    if (m_exit_status)
        return;
    m_exit_status = status;
    // The windows' last moves reach their handlers before the plugins store their state.
    for (auto const& window : m_windows)
        if (!window->destroyed())
            window->report_configure();
    for (auto const& plugin : m_config.plugins)
        run_guarded(log_target, [&] { plugin->on_exit(*this); });
    g_main_loop_quit(m_loop.get());
}

Expected<void> GtkApp::emit_impl(std::string_view event, std::string payload_json)
{
    auto script = TRY(event_dispatch_script(event, payload_json));
    post_to_ui_thread([this, script = std::move(script)] { send_to_pages(script); });
    return {};
}

Expected<void> GtkApp::emit_to_impl(std::string_view label, std::string_view event, std::string payload_json)
{
    auto script = TRY(event_dispatch_script(event, payload_json));
    post_to_ui_thread(
        [this, script = std::move(script), label = std::string(label)] { send_to_pages(script, label); });
    return {};
}

void GtkApp::send_to_pages(std::string const& script, std::optional<std::string> const& label)
{
    for (auto const& window : m_windows) {
        if (!window->shows_app_page() || (label && window->label() != *label))
            continue;
        webkit_web_view_evaluate_javascript(window->web_view(), script.c_str(),
            static_cast<gssize>(script.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

std::optional<std::string> GtkApp::environment_variable(char const* name) const
{
    char const* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

void GtkApp::on_page_message(WebViewWindow& window, JSCValue* message, WebKitScriptMessageReply* reply)
{
    Reply answer { std::make_unique<ScriptReplySink>(reply, jsc_value_get_context(message)) };
    if (!window.shows_app_page()) {
        answer.reject_text("commands are accepted only from the app's own pages");
        return;
    }
    GCharPtr text { jsc_value_is_string(message) ? jsc_value_to_string(message)
                                                 : jsc_value_to_json(message, 0) };
    auto parsed = parse_command_message(text ? std::string_view(text.get()) : std::string_view());
    text.reset();
    if (!parsed) {
        answer.reject_text(parsed.error().message);
        return;
    }
    // Only our page API in the view's top frame knows the token; any other frame
    // (another origin, a sandboxed frame) can post to the handler but not send it.
    if (parsed->token != window.page_token()) {
        answer.reject_text("commands are accepted only from the app's own pages");
        return;
    }
    m_channel.dispatch(window, app_origin, std::move(*parsed), std::move(answer));
}

void GtkApp::on_page_settled(WebViewWindow& window)
{
    if (window.label() == main_window_label)
        release_held_pages();
}

void GtkApp::release_held_pages()
{
    m_pages_held = false;
    for (auto const& window : m_windows)
        window->load_page();
}

void GtkApp::on_window_destroyed(WebViewWindow& window)
{
    auto found = std::ranges::find_if(m_windows, [&](auto const& owned) { return owned.get() == &window; });
    if (found == m_windows.end())
        return;
    m_subclasses.window_destroyed(window.native_window_id());
    bool const was_main = window.label() == main_window_label;
    // Released on a later turn: we are inside one of its signal handlers now.
    post_to_ui_thread([owned = std::move(*found)] {});
    m_windows.erase(found);
    if (was_main)
        release_held_pages();
    // As with any app whose last window closed, the process ends.
    if (m_windows.empty())
        exit(0);
}

} // namespace palvo::shell::gtk
