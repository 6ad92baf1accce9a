#pragma once

#include "base/error.h"
#include "shell/ui_poster.h"

#include <array>
#include <chrono>
#include <functional>

namespace palvo::shell {
class App;
}

namespace palvo::windows {

// The waits before the three recoveries of one change (at about 0, 250 and 1250 ms);
// a zero wait does not sleep.
inline constexpr std::array<std::chrono::milliseconds, 3> monitor_layout_recovery_waits {
    std::chrono::milliseconds { 0 }, std::chrono::milliseconds { 250 }, std::chrono::milliseconds { 1000 }
};

// Any thread. What one change's recoveries are made of, each part replaceable in tests.
struct MonitorLayoutRecoveryPorts {
    // Runs the body on a detached thread of its own; the system's text when none starts.
    std::function<Expected<void>(std::function<void()> body)> start_thread;
    std::function<void(std::chrono::milliseconds)> sleep;
    // Queues a task on the UI thread without waiting for it; the shell's text when refused.
    std::function<Expected<void>(shell::UiTask)> post;
    // Each posted task runs it on the UI thread.
    std::function<void()> recover;
};

// Real threads and sleeps; the posts go through the application's shared poster
// (refused once its loop has ended) and run recover_after_monitor_layout_change.
MonitorLayoutRecoveryPorts monitor_layout_recovery_ports(shell::App&);

// On the recovery thread: for each wait, sleeps it and posts the recovery; a refused
// post is logged ("Failed to schedule Easy mode monitor layout recovery: {}") and the
// next attempt goes on. Never waits for what it posted.
void schedule_monitor_layout_recovery(MonitorLayoutRecoveryPorts const&);

} // namespace palvo::windows
