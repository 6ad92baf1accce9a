// The baseline for the page benchmarks: one GtkWindow with one WebKitWebView
// loading a small static page from a custom scheme, and nothing else. At the
// page's load-finished it prints the time from entering main() as
// "start_to_load_ms=<milliseconds>" and the wall-clock time at which the page's
// load event ended, as the page itself reports it, as
// "load_end_epoch_ms=<milliseconds since the epoch>"; the benchmarks time palvo
// by the same page figure. It exits 0 then (1 when the load fails or takes
// longer than a minute); with --stay it keeps running until SIGTERM, so that
// its processes can be measured. With --pair as well, a second window with a second
// view of the same page stands beside the first, made as WebKitGTK makes any view
// (each in a web process of its own); the figures then come once both have loaded.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char const page[]
    = "<!doctype html><html><head><meta charset=\"utf-8\"><title>baseline</title>"
      "<style>body{font-family:sans-serif}</style></head>"
      "<body><h1>Baseline</h1><p>A static page from a custom scheme.</p></body></html>";

struct Run {
    Clock::time_point started;
    GMainLoop* loop { nullptr };
    bool stay { false };
    int pending { 1 }; // views whose load has not ended yet
    int status { 1 };
};

constexpr char const load_end_script[]
    = "performance.timeOrigin + performance.getEntriesByType('navigation')[0].loadEventEnd";

void on_load_end(GObject* view, GAsyncResult* result, gpointer data)
{
    auto* run = static_cast<Run*>(data);
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value
        = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!value) {
        std::fprintf(stderr, "baseline: reading the load time failed: %s\n", error->message);
        g_main_loop_quit(run->loop);
        return;
    }
    if (--run->pending > 0)
        return;
    std::printf("load_end_epoch_ms=%.3f\n", jsc_value_to_double(value));
    std::fflush(stdout);
    run->status = 0;
    if (!run->stay)
        g_main_loop_quit(run->loop);
}

void serve(WebKitURISchemeRequest* request, gpointer)
{
    g_autoptr(GBytes) bytes = g_bytes_new_static(page, sizeof page - 1);
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(sizeof page - 1), "text/html");
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    auto* run = static_cast<Run*>(data);
    std::chrono::duration<double, std::milli> elapsed = Clock::now() - run->started;
    if (run->pending > 1) {
        webkit_web_view_evaluate_javascript(
            view, load_end_script, -1, nullptr, nullptr, nullptr, on_load_end, run);
        return;
    }
    std::printf("start_to_load_ms=%.1f\n", elapsed.count());
    std::fflush(stdout);
    webkit_web_view_evaluate_javascript(
        view, load_end_script, -1, nullptr, nullptr, nullptr, on_load_end, run);
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data)
{
    std::fprintf(stderr, "baseline: loading %s failed: %s\n", uri, error ? error->message : "unknown error");
    g_main_loop_quit(static_cast<Run*>(data)->loop);
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    Run run { .started = Clock::now() };
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        run.stay = run.stay || argument == "--stay";
        if (argument == "--pair")
            run.pending = 2;
    }
    int const count = run.pending;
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

    GtkWidget* windows[2] {};
    GtkWidget* views[2] {};
    for (int i = 0; i < count; ++i) {
        windows[i] = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(windows[i]), i == 0 ? 800 : 360, i == 0 ? 600 : 640);
        views[i] = webkit_web_view_new_with_context(context);
        gtk_container_add(GTK_CONTAINER(windows[i]), views[i]);
        g_signal_connect(views[i], "load-changed", G_CALLBACK(on_load_changed), &run);
        g_signal_connect(views[i], "load-failed", G_CALLBACK(on_load_failed), &run);
    }
    g_timeout_add_seconds(
        60,
        [](gpointer data) -> gboolean {
            auto* run = static_cast<Run*>(data);
            if (run->status != 0) {
                std::fputs("baseline: the page did not load within a minute\n", stderr);
                g_main_loop_quit(run->loop);
            }
            return G_SOURCE_REMOVE;
        },
        &run);
    g_unix_signal_add(
        SIGTERM,
        [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<Run*>(data)->loop);
            return G_SOURCE_REMOVE;
        },
        &run);

    for (int i = 0; i < count; ++i) {
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(views[i]), "baseline://localhost/index.html");
        gtk_widget_show_all(windows[i]);
    }
    g_main_loop_run(run.loop);

    for (int i = 0; i < count; ++i) {
        g_signal_handlers_disconnect_by_data(views[i], &run);
        gtk_widget_destroy(windows[i]); // GTK owns top-level windows; this ends ours
    }
    return run.status;
}
