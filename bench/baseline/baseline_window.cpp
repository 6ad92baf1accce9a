// The baseline for start-up benchmarks: one GtkWindow with one WebKitWebView
// loading a small static page from a custom scheme, and nothing else. It prints
// the time from entering main() to the page's load-finished as
// "start_to_load_ms=<milliseconds>" and exits 0 (1 when the load fails or takes
// longer than a minute).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char const page[]
    = "<!doctype html><html><head><meta charset=\"utf-8\"><title>baseline</title>"
      "<style>body{font-family:sans-serif}</style></head>"
      "<body><h1>Baseline</h1><p>A static page from a custom scheme.</p></body></html>";

struct Run {
    Clock::time_point started;
    GMainLoop* loop { nullptr };
    int status { 1 };
};

void serve(WebKitURISchemeRequest* request, gpointer)
{
    g_autoptr(GBytes) bytes = g_bytes_new_static(page, sizeof page - 1);
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(sizeof page - 1), "text/html");
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data)
{
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    auto* run = static_cast<Run*>(data);
    std::chrono::duration<double, std::milli> elapsed = Clock::now() - run->started;
    std::printf("start_to_load_ms=%.1f\n", elapsed.count());
    std::fflush(stdout);
    run->status = 0;
    g_main_loop_quit(run->loop);
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data)
{
    std::fprintf(stderr, "baseline: loading %s failed: %s\n", uri, error ? error->message : "unknown error");
    g_main_loop_quit(static_cast<Run*>(data)->loop);
    return TRUE;
}

} // namespace

int main()
{
    Run run { .started = Clock::now() };
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fputs("baseline: cannot open the X11 display\n", stderr);
        return 1;
    }
    g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
    run.loop = loop;

    g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
    webkit_web_context_register_uri_scheme(context, "baseline", serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), "baseline");

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &run);
    g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), &run);
    g_timeout_add_seconds(
        60,
        [](gpointer data) -> gboolean {
            std::fputs("baseline: the page did not load within a minute\n", stderr);
            g_main_loop_quit(static_cast<Run*>(data)->loop);
            return G_SOURCE_REMOVE;
        },
        &run);

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "baseline://localhost/index.html");
    gtk_widget_show_all(window);
    g_main_loop_run(run.loop);

    g_signal_handlers_disconnect_by_data(view, &run);
    gtk_widget_destroy(window); // GTK owns top-level windows; this ends ours
    return run.status;
}
