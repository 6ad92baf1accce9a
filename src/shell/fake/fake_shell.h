#pragma once

#include "shell/app_config.h"
#include "shell/command_router.h"
#include "shell/fake/fake_app.h"

#include <ostream>
#include <string>

namespace palvo::shell::fake {

// What a page would receive for one command call: the resolved or the rejected JSON text.
struct Answer {
    bool resolved { false };
    std::string json;
    bool operator==(Answer const&) const = default;
};

inline Answer resolved(std::string json)
{
    return { true, std::move(json) };
}

inline Answer rejected(std::string json)
{
    return { false, std::move(json) };
}

std::ostream& operator<<(std::ostream&, Answer const&);

// UI thread only (the test thread). The shell built from a configuration, as the real one is:
// start() is the build and the first ready event, invoke() is a page's command call.
class FakeShell {
public:
    explicit FakeShell(AppConfig);

    FakeApp& app() { return m_app; }
    FakeWindow* window(std::string_view label) { return m_app.fake_window(label); }
    FakeTray const* tray(std::string_view id = "main") const { return m_app.tray(id); }

    // The real shell's build: the plugins in order (until one ends the app), the windows
    // marked to be created (telling every plugin), then the setup hook once. The first
    // failure is the result, with the step's own text.
    Expected<void> start();

    // Routes the call as the real shell does and pumps the UI queue until it is answered
    // (waiting a bounded time for answers from other threads).
    Answer invoke(std::string command, std::string body_json = "{}", std::string window_label = "main");

private:
    AppConfig m_config; // its plugins now belong to the app
    FakeApp m_app;
    CommandRouter m_router;
    bool m_started { false };
};

} // namespace palvo::shell::fake
