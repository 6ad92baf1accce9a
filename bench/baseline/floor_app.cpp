// The floor the page benchmarks of big lists divide by: one GtkWindow of the main window's
// size with one WebKitWebView and nothing else. Its page is the HTML file named by --page,
// served from a custom scheme; the page's calls ("list_tasks", "set_task_completed", posted as
// {"cmd", "args"} to the "floor" message handler) run the store's statements on the bare
// SQLite C API (floor_store) on the UI thread and are answered with the same JSON text.
// The window is shown at once. With --automation, WebKitWebDriver may drive it as it drives
// palvo: its session takes the one view. It runs until SIGTERM or the window is closed.
// Usage: palvo_bench_floor_app --db <database file> --page <html file> [--automation]
#include "floor_store.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Floor {
    std::unique_ptr<palvo::bench::FloorStore> store;
    std::string page;
    GtkWidget* window { nullptr };
    WebKitWebView* view { nullptr };
    GMainLoop* loop { nullptr };
};

std::optional<std::int64_t> optional_number(nlohmann::json const& object, char const* name)
{
    auto found = object.find(name);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    return found->get<std::int64_t>();
}

// The reply's text for one call, or an exception's text for a failed one.
std::string answer(Floor& floor, std::string_view message)
{
    auto call = nlohmann::json::parse(message);
    auto const& command = call.at("cmd").get_ref<std::string const&>();
    auto const& args = call.at("args");
    if (command == "list_tasks") {
        auto const& filters = args.at("filters");
        return floor.store->list_json(palvo::bench::FloorFilter {
            optional_number(filters, "dueAtStart"), optional_number(filters, "dueAtEnd") });
    }
    if (command == "set_task_completed")
        return floor.store->complete_json(
            args.at("id").get<std::int64_t>(), args.at("completed").get<bool>());
    throw std::runtime_error("unknown command " + command);
}

gboolean on_message(
    WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data)
{
    auto& floor = *static_cast<Floor*>(data);
    g_autofree char* text = jsc_value_to_string(value);
    try {
        auto json = answer(floor, text ? text : "");
        g_autoptr(JSCValue) result = jsc_value_new_string(jsc_value_get_context(value), json.c_str());
        webkit_script_message_reply_return_value(reply, result);
    } catch (std::exception const& error) {
        webkit_script_message_reply_return_error_message(reply, error.what());
    }
    return TRUE;
}

void serve(WebKitURISchemeRequest* request, gpointer data)
{
    auto const& page = static_cast<Floor*>(data)->page;
    g_autoptr(GBytes) bytes = g_bytes_new(page.data(), page.size());
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(page.size()), "text/html");
}

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data)
{
    return static_cast<Floor*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data)
{
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

void on_destroy(GtkWidget*, gpointer data)
{
    auto& floor = *static_cast<Floor*>(data);
    floor.window = nullptr;
    g_main_loop_quit(floor.loop);
}

} // namespace

int main(int argc, char** argv)
{
    char const* database = nullptr;
    char const* page_file = nullptr;
    bool automation = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--db" && i + 1 < argc)
            database = argv[++i];
        else if (argument == "--page" && i + 1 < argc)
            page_file = argv[++i];
        else if (argument == "--automation")
            automation = true;
    }
    if (!database || !page_file) {
        std::fputs(
            "usage: palvo_bench_floor_app --db <database file> --page <html file> [--automation]\n", stderr);
        return 2;
    }
    Floor floor;
    g_autofree char* page = nullptr;
    gsize page_size = 0;
    if (!g_file_get_contents(page_file, &page, &page_size, nullptr)) {
        std::fprintf(stderr, "floor: cannot read %s\n", page_file);
        return 1;
    }
    floor.page.assign(page, page_size);
    try {
        floor.store = std::make_unique<palvo::bench::FloorStore>(database);
    } catch (std::exception const& error) {
        std::fprintf(stderr, "floor: cannot open %s: %s\n", database, error.what());
        return 1;
    }

    g_set_prgname("palvo_bench_floor_app");
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fputs("floor: cannot open the X11 display\n", stderr);
        return 1;
    }
    g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
    floor.loop = loop;

    g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
    webkit_web_context_register_uri_scheme(context, "floor", serve, &floor, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), "floor");
    if (automation) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &floor);
    }
    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "floor", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::floor", G_CALLBACK(on_message), &floor);

    floor.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(floor.window), "Palvo floor");
    gtk_window_set_default_size(GTK_WINDOW(floor.window), 800, 600); // palvo's main window
    floor.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
        "user-content-manager", content, "is-controlled-by-automation", automation, nullptr));
    gtk_container_add(GTK_CONTAINER(floor.window), GTK_WIDGET(floor.view));
    g_signal_connect(floor.window, "destroy", G_CALLBACK(on_destroy), &floor);
    g_unix_signal_add(
        SIGTERM,
        [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
        },
        loop);

    webkit_web_view_load_uri(floor.view, "floor://localhost/index.html");
    gtk_widget_show_all(floor.window);
    g_main_loop_run(loop);
    g_signal_handlers_disconnect_by_data(content, &floor);
    if (floor.window)
        gtk_widget_destroy(floor.window); // GTK owns top-level windows; this ends ours
    return 0;
}
