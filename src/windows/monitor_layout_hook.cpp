// The display-change hook: installed once by the set-up on the main window, it lives
// as long as that window. UI thread only; each change it hears only starts a thread.
#include "windows/monitor_layout_hook.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "base/try.h"
#include "shell/app.h"
#include "shell/window.h"
#include "shell/window_subclass.h"
#include "windows/desktop_attachment.h"
#include "windows/log_target.h"

namespace palvo::windows {

Expected<void> install_monitor_layout_hook(shell::App& app, shell::Window& main)
{
    return install_monitor_layout_hook(app, main, monitor_layout_recovery_ports(app));
}

Expected<void> install_monitor_layout_hook(
    shell::App& app, shell::Window& main, MonitorLayoutRecoveryPorts ports)
{
    auto handle = TRY(native_window_handle(main));
    auto callback = std::make_shared<MonitorLayoutCallback const>(
        [ports = std::move(ports)] { start_monitor_layout_recovery_thread(ports); });
    return register_monitor_layout_subclass(app, handle, std::move(callback));
}

Expected<void> register_monitor_layout_subclass(
    shell::App& app, shell::NativeHandle handle, std::shared_ptr<MonitorLayoutCallback const> callback)
{
    auto record = std::make_shared<MonitorLayoutHookRecord const>(std::move(callback));
    auto hooked = app.set_window_subclass(handle, monitor_layout_subclass_id,
        [&app, record](shell::NativeHandle window, std::uint32_t message, std::uint64_t id) {
            monitor_layout_subclass_proc(app, window, message, id, *record);
        });
    if (!hooked) // the record and the callback go with the refused hook
        return std::unexpected(Error { "failed to register monitor layout change handler" });
    return {};
}

void monitor_layout_subclass_proc(shell::App& app, shell::NativeHandle window, std::uint32_t message,
    std::uint64_t id, MonitorLayoutHookRecord const& record)
{
    switch (message) {
    case shell::display_change_message:
    case shell::setting_change_message:
        (*record.callback)();
        break;
    case shell::nc_destroy_message:
        (void)app.remove_window_subclass(window, id); // the window is going: nothing to do on failure
        break;
    default:
        break;
    }
}

void start_monitor_layout_recovery_thread(MonitorLayoutRecoveryPorts const& ports)
{
    auto started = ports.start_thread(
        [ports] { run_guarded(log_target, [&] { schedule_monitor_layout_recovery(ports); }); });
    if (!started)
        log::warn(
            log_target, "Failed to schedule Easy mode monitor layout recovery: {}", started.error().message);
}

} // namespace palvo::windows
