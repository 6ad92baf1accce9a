// Runs the real GTK shell and walks its windows through what the app does with
// them: sizes and positions in physical pixels, the events they report, hiding,
// a prevented and an allowed close, a duplicate label, monitors, and the exit
// that follows the last window. Each step waits (bounded) for X11 to answer.
// Exit status 0 when every step holds; run under xvfb-run.
#include "scenario.h"
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/run_app.h"
#include "shell/gtk/web_view_window.h"
#include "shell/plugin.h"
#include "shell/window.h"

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using palvo::Expected;
using namespace palvo::shell;
using palvo::testing::Scenario;
using palvo::testing::Step;

// Notes each window the app creates and each exit it announces, so that the steps can check both
// from the outside.
class ExitWatcher final : public Plugin {
public:
    std::string_view name() const override { return "watcher"; }
    Expected<void> initialize(App&) override { return {}; }
    void on_window_created(Window& window) override
    {
        created.push_back(window.label());
        // Only "main" gets the handler. The events list therefore holds nothing from "second", and
        // the prevented close cannot touch that window.
        if (window.label() == "main")
            window.add_event_handler(record);
    }
    // Has to be set before the app creates "main", because on_window_created() hands it over at
    // that moment.
    WindowEventHandler record;
    void on_exit(App&) override { ++exits; }
    std::vector<std::string> created;
    int exits { 0 };
};

// The size is left at WindowDefinition's default, which the first step expects to be 800 by 600.
// With `create` false the window is only listed, and a later step creates it.
WindowDefinition definition(std::string label, bool create)
{
    WindowDefinition d;
    d.label = std::move(label);
    d.title = "Window smoke";
    d.url = "index.html";
    d.create = create;
    return d;
}

// A failed query counts as "does not hold", so a step goes on waiting instead of reading a value
// that is not there.
template<typename T> bool holds(Expected<T> const& result, T const& value)
{
    return result && *result == value;
}

// The cast is unchecked: it relies on the GTK shell making its windows as WebViewWindow, and
// `window` must not be null.
GtkWindow* native(Window* window)
{
    return static_cast<palvo::shell::gtk::WebViewWindow*>(window)->gtk_window();
}

} // namespace

int main()
{
    auto watcher_plugin = std::make_unique<ExitWatcher>();
    // The plain pointer is taken first, because ownership moves into the config further down.
    auto* watcher = watcher_plugin.get();
    std::unique_ptr<Scenario> scenario;

    std::vector<WindowEvent> events;
    std::size_t moves_from = 0;
    bool prevent_close = true;
    std::string duplicate_error;
    Window* first = nullptr; // set by setup; the steps run after it

    // Searches everything recorded since the start, not just the current step. A step that waits
    // for an event must therefore use a value no earlier step produced, as (100, 120) differs from
    // the three places of the quick run.
    auto saw = [&](WindowEventKind kind, auto&& test) {
        for (auto const& event : events) {
            if (event.kind == kind && test(event))
                return true;
        }
        return false;
    };

    AppConfig config;
    config.identity = { "Smoke", "smoke", "1.2.3", "ca.brenic.palvo.smoke" };
    config.windows.push_back(definition("main", true));
    config.windows.push_back(definition("second", false));
    // Recorded from creation on, as a plugin would.
    watcher->record = [&](WindowEvent const& event) {
        events.push_back(event);
        // The answer goes back through the pointer in the event. The flag is read at each request,
        // so clearing it in a later step lets the next close through.
        if (event.kind == WindowEventKind::CloseRequested && prevent_close)
            *event.prevent_close = true;
    };
    config.plugins.push_back(std::move(watcher_plugin));
    // Every path gets the same small page, as the test looks at windows and not at content.
    config.assets = [](std::string_view) {
        AssetResponse response;
        response.content_type = "text/html";
        response.body = "<!doctype html><title>window smoke</title><p>window smoke</p>";
        return response;
    };
    config.permission = [](auto, auto, auto) { return false; };
    config.setup = [&](App& app) -> Expected<void> {
        first = app.window("main");
        if (!first)
            return std::unexpected(palvo::Error { "main window not found during setup" });
        // Makes a check for one size. Since size_is is local to setup and the steps run after it,
        // each step keeps the finished check in a capture of its own (`size = ...`) and does not
        // refer to size_is.
        auto size_is = [&](std::uint32_t w, std::uint32_t h) {
            return [&app, w, h] {
                auto* window = app.window("main");
                return window && holds(window->inner_size(), PhysicalSize { w, h });
            };
        };
        scenario = std::make_unique<Scenario>("window_smoke", app,
            std::vector<Step> {
                { "main opens visible at its definition's size", nullptr,
                    [&, size = size_is(800, 600)] { return first->is_visible().value_or(false) && size(); } },
                { "a quick run of moves reports only the last place",
                    [&] {
                        // Marks where this step's events begin, so that moves from the window's
                        // first placement do not count. The three calls follow each other without
                        // a return to the main loop, and their results are dropped because the
                        // check looks at the outcome.
                        moves_from = events.size();
                        (void)first->set_outer_position({ 200, 150 });
                        (void)first->set_outer_position({ 300, 180 });
                        (void)first->set_outer_position({ 400, 210 });
                    },
                    [&] {
                        // The list must hold exactly one move. If (200, 150) were reported too, it
                        // would have two entries, and as events are only ever added, the step
                        // could not succeed any more.
                        std::vector<PhysicalPosition> moved;
                        for (auto i = moves_from; i < events.size(); ++i)
                            if (events[i].kind == WindowEventKind::Moved)
                                moved.push_back(events[i].position);
                        return holds(first->outer_position(), PhysicalPosition { 400, 210 })
                            && moved == std::vector { PhysicalPosition { 400, 210 } };
                    } },
                { "moving reports Moved at the physical position",
                    [&] {
                        (void)first->set_outer_position({ 100, 120 });
                    },
                    [&] {
                        // Both sides have to agree: the position the window gives when asked and
                        // the one carried by the event.
                        return holds(first->outer_position(), PhysicalPosition { 100, 120 })
                            && saw(WindowEventKind::Moved, [](auto& e) {
                                   return e.position == PhysicalPosition { 100, 120 };
                               });
                    } },
                { "resizing reports Resized at the physical size",
                    [&] {
                        (void)first->set_inner_size({ 640, 480 });
                    },
                    [&, size = size_is(640, 480)] {
                        // The size asked for differs from the opening 800 by 600, so neither half
                        // can hold before the resize has happened.
                        return size() && saw(WindowEventKind::Resized, [](auto& e) {
                            return e.size == PhysicalSize { 640, 480 };
                        });
                    } },
                { "hide hides", [&] { (void)first->hide(); },
                    [&] { return !first->is_visible().value_or(true); } },
                { "show shows at the same place", [&] { (void)first->show(); },
                    [&] {
                        // (100, 120) is where the earlier move left the window, so this step
                        // depends on that one. A failed visibility query counts as hidden here and
                        // as visible in the step before, so an error passes neither.
                        return first->is_visible().value_or(false)
                            && holds(first->outer_position(), PhysicalPosition { 100, 120 });
                    } },
                { "a prevented close keeps the window", [&] { gtk_window_close(native(first)); },
                    [&] {
                        // The event is checked first because the window is also there before the
                        // request arrives; without it the step would pass at once and prove
                        // nothing.
                        return saw(WindowEventKind::CloseRequested, [](auto&) { return true; })
                            && app.window("main") == first && first->is_visible().value_or(false);
                    } },
                { "monitors are listed in physical pixels", nullptr,
                    [&] {
                        // These numbers describe the virtual screen: the test needs a single
                        // monitor of 1280 by 800 at scale 1.
                        auto monitors = first->available_monitors();
                        auto primary = first->primary_monitor();
                        // `primary` has two layers: the query may fail, and it may succeed without
                        // naming a monitor. Both are tested before `**primary` reaches the monitor
                        // itself.
                        return monitors && monitors->size() == 1 && primary && *primary
                            && **primary == monitors->front()
                            && (*primary)->bounds == PhysicalRect { { 0, 0 }, { 1280, 800 } }
                        && (*primary)->scale_factor == 1.0;
                    } },
                { "a second window is created once per label",
                    [&] {
                        (void)app.create_window(definition("second", false));
                        // The config lists "second" but did not create it, so the first call makes
                        // the window and this one must be refused. The count of two windows and
                        // the watcher's list show that the refusal left nothing behind.
                        auto again = app.create_window(definition("second", false));
                        duplicate_error = again ? std::string("created twice") : again.error().message;
                    },
                    [&] {
                        return app.windows().size() == 2
                            && duplicate_error == "a window with label `second` already exists"
                            && watcher->created == std::vector<std::string> { "main", "second" };
                    } },
                { "an allowed close destroys the window",
                    [&] {
                        // Cleared before the close is asked for, since the handler reads it when
                        // the request arrives.
                        prevent_close = false;
                        gtk_window_close(native(first));
                    },
                    [&] {
                        // The window is looked up by label: `first` points to a destroyed window
                        // from here on and must not be used in later steps.
                        return app.window("main") == nullptr
                            && saw(WindowEventKind::Destroyed, [](auto&) { return true; })
                            && app.windows().size() == 1;
                    } },
                { "closing the last window ends the app",
                    [&] { gtk_window_close(native(app.window("second"))); },
                    [&] { return watcher->exits == 1; } },
            });
        // No step calls app.exit(); the run is meant to end because the last window closed, so the
        // final step waits for on_exit().
        scenario->start();
        return {};
    };

    int status = palvo::shell::gtk::run_app(std::move(config));
    // `scenario` is still null if setup failed before making it, so that is tested first.
    if (!scenario || scenario->failed() || !scenario->finished()) {
        std::fprintf(stderr, "window_smoke: the scenario did not finish\n");
        return 1;
    }
    // The exit must be announced exactly once; a second on_exit() would fail the test as well.
    if (status != 0 || watcher->exits != 1) {
        std::fprintf(stderr, "window_smoke: exit status %d, exit events %d\n", status, watcher->exits);
        return 1;
    }
    return 0;
}
