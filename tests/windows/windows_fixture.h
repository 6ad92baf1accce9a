#pragma once

#include "shell/fake/fake_shell.h"
#include "support/log_capture.h"
#include "support/log_record_print.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace palvo::testing {

// The fake shell as palvo configures it: the window-state store (all flags, "main" and
// "easy-mode" not restored on creation) over a fresh roaming folder, the configured
// windows (only "main" is created, hidden), and the windows step as the set-up.
class WindowsTest : public ::testing::Test {
protected:
    // A stored ".window-state.json" text, when given, is in place before the start.
    void start(std::optional<std::string> stored_state = std::nullopt);
    // The set-up's result; the journal and the events are cleared after the start.
    Expected<void> start_with(std::vector<shell::WindowDefinition> windows, shell::SetupHook setup);

    shell::fake::FakeApp& app() { return shell->app(); }
    shell::fake::FakeWindow& main() { return *shell->window("main"); }
    std::filesystem::path state_file() const;

    // Log records at warn and above.
    std::vector<LogRecord> warnings() const;

    TempDir config_home;
    LogCapture logs;
    std::unique_ptr<shell::fake::FakeShell> shell;
};

} // namespace palvo::testing
