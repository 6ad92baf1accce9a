// Runs the real GTK shell with a tray icon on a private session bus where no
// StatusNotifier watcher runs, and stands in for an XEmbed system tray by owning the
// screen's tray selection from a connection of its own: the shell counts a host
// exactly while that selection has an owner. Exit status 0 when every step happens;
// the test runs it under dbus-run-session and xvfb-run.
#include "scenario.h"
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/run_app.h"

#include <X11/Xlib.h>
#include <fmt/format.h>
#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using palvo::Expected;
using namespace palvo::shell;
using palvo::testing::Scenario;
using palvo::testing::Step;

// A tray manager's claim: a window of another client owning _NET_SYSTEM_TRAY_S<screen>.
class TraySelectionOwner {
public:
    TraySelectionOwner()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~TraySelectionOwner()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    TraySelectionOwner(TraySelectionOwner const&) = delete;
    TraySelectionOwner& operator=(TraySelectionOwner const&) = delete;

    void claim()
    {
        if (!m_display)
            return;
        auto root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        auto name = fmt::format("_NET_SYSTEM_TRAY_S{}", DefaultScreen(m_display));
        XSetSelectionOwner(m_display, XInternAtom(m_display, name.c_str(), False), m_window, CurrentTime);
        XSync(m_display, False);
    }
    // The tray quits: its window goes, and the selection with it.
    void give_up()
    {
        if (!m_display || m_window == None)
            return;
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
        m_window = None;
    }

private:
    Display* m_display;
    ::Window m_window { None };
};

} // namespace

int main()
{
    char* runtime = g_dir_make_tmp("palvo-tray-host-smoke-XXXXXX", nullptr);
    if (!runtime)
        return 1;
    g_setenv("XDG_RUNTIME_DIR", runtime, TRUE);

    TraySelectionOwner tray;
    std::unique_ptr<Scenario> scenario;
    std::string setup_failure;

    AppConfig config;
    config.identity = { "Smoke", "smoke", "1.2.3", "ca.brenic.palvo.smoke" };
    config.setup = [&](App& app) -> Expected<void> {
        TrayDefinition definition;
        definition.id = "main";
        definition.tooltip = "Palvo";
        definition.menu = { { "quit", "Quit", false } };
        if (auto created = app.create_tray(std::move(definition)); !created) {
            setup_failure = created.error().message;
            app.exit(1);
            return {};
        }
        scenario = std::make_unique<Scenario>("tray_host_smoke", app,
            std::vector<Step> {
                { "without a watcher or a tray selection there is no host", nullptr,
                    [&] { return !app.has_tray_host(); } },
                { "an owner of the screen's tray selection is a host", [&] { tray.claim(); },
                    [&] { return app.has_tray_host(); } },
                { "once the owner is gone there is no host again", [&] { tray.give_up(); },
                    [&] { return !app.has_tray_host(); } },
                { "quit", [&] { app.exit(0); }, [] { return true; } },
            });
        scenario->start();
        return {};
    };

    int status = palvo::shell::gtk::run_app(std::move(config));
    std::filesystem::remove_all(runtime);
    g_free(runtime);
    if (!setup_failure.empty()) {
        std::fprintf(stderr, "tray_host_smoke: the tray was not made: %s\n", setup_failure.c_str());
        return 1;
    }
    if (!scenario || scenario->failed() || !scenario->finished()) {
        std::fprintf(stderr, "tray_host_smoke: the scenario did not finish\n");
        return 1;
    }
    return status;
}
