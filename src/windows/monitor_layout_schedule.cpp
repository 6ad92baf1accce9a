// The recovery thread's schedule: three posts of the recovery to the UI thread, the
// waits between them fixed. The thread touches nothing but its ports: it sleeps and
// posts, and everything else happens in the posted task. It runs on its own thread,
// never joined; the poster it shares refuses once the application's loop is over.
#include "windows/monitor_layout_schedule.h"

#include "base/log.h"
#include "shell/app.h"
#include "windows/easy_mode_recovery.h"
#include "windows/log_target.h"

#include <system_error>
#include <thread>

namespace palvo::windows {

using namespace std::chrono_literals;

MonitorLayoutRecoveryPorts monitor_layout_recovery_ports(shell::App& app)
{
    return MonitorLayoutRecoveryPorts {
        .start_thread = [](std::function<void()> body) -> Expected<void> {
            try {
                std::thread(std::move(body)).detach();
                return {};
            } catch (std::system_error const& failure) {
                return std::unexpected(Error { failure.code().message() });
            }
        },
        .sleep = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); },
        .post = [poster = app.ui_poster()](shell::UiTask task) { return poster->post(std::move(task)); },
        // Runs only while the loop runs, so the application is still there.
        .recover = [&app] { recover_after_monitor_layout_change(app); },
    };
}

void schedule_monitor_layout_recovery(MonitorLayoutRecoveryPorts const& ports)
{
    for (auto wait : monitor_layout_recovery_waits) {
        if (wait > 0ms)
            ports.sleep(wait);
        if (auto posted = ports.post([recover = ports.recover] { recover(); }); !posted)
            log::warn(log_target, "Failed to schedule Easy mode monitor layout recovery: {}",
                posted.error().message);
    }
}

} // namespace palvo::windows
