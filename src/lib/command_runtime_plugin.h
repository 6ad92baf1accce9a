#pragma once

#include "lib/async_runtime.h"
#include "shell/plugin.h"

#include <memory>
#include <string_view>

namespace palvo {

// UI thread only. Ends the task and project commands at the application's exit event,
// while everything they reach still exists: the database pool closes first (a command
// waiting on it ends with its error, at once), then the runtime runs what was posted to
// its end. No command runs after the exit event.
class CommandRuntimePlugin final : public shell::Plugin {
public:
    explicit CommandRuntimePlugin(std::shared_ptr<AsyncRuntime> runtime)
        : m_runtime(std::move(runtime))
    { }

    std::string_view name() const override { return "commands"; }
    Expected<void> initialize(shell::App&) override { return {}; }
    void on_exit(shell::App&) override;

private:
    std::shared_ptr<AsyncRuntime> m_runtime;
};

} // namespace palvo
