#pragma once

#include "base/error.h"
#include "shell/desktop.h"
#include "windows/monitor_layout_schedule.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace palvo::shell {
class App;
class Window;
} // namespace palvo::shell

// UI thread only. The hook on the main window that turns each display change and each
// setting change into a recovery thread. The main window exists from the start (hidden)
// and hears these changes whether shown or not.
namespace palvo::windows {

inline constexpr std::uint64_t monitor_layout_subclass_id = 0x6D6F6E6C;

using MonitorLayoutCallback = std::function<void()>;

// What the hook holds: one shared reference to the callback; released with the hook
// when the main window is destroyed.
struct MonitorLayoutHookRecord {
    std::shared_ptr<MonitorLayoutCallback const> callback;
};

// Hooks the main window; the handle's error or "failed to register monitor layout
// change handler" is the result.
Expected<void> install_monitor_layout_hook(shell::App&, shell::Window& main);
Expected<void> install_monitor_layout_hook(shell::App&, shell::Window& main, MonitorLayoutRecoveryPorts);
Expected<void> register_monitor_layout_subclass(
    shell::App&, shell::NativeHandle, std::shared_ptr<MonitorLayoutCallback const>);
// A display or setting change runs the callback; the window's destruction removes the
// hook, and with it the record.
void monitor_layout_subclass_proc(shell::App&, shell::NativeHandle, std::uint32_t message, std::uint64_t id,
    MonitorLayoutHookRecord const&);
// The callback: starts the schedule on a thread of its own and returns at once; a thread
// that cannot start is logged ("Failed to schedule Easy mode monitor layout recovery: {}").
void start_monitor_layout_recovery_thread(MonitorLayoutRecoveryPorts const&);

} // namespace palvo::windows
