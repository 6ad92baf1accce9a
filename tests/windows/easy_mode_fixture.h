#pragma once

#include "settings/settings_service.h"
#include "shell/fake/fake_shell.h"
#include "support/log_capture.h"
#include "support/log_record_print.h"
#include "support/temp_dir.h"
#include "windows/easy_mode_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace palvo::settings {
void PrintTo(EasyModeSettlement const&, std::ostream*);
void PrintTo(EasyModeSettings const&, std::ostream*);
} // namespace palvo::settings

namespace palvo::windows {
void PrintTo(EasyModeControllerSnapshot const&, std::ostream*);
}

namespace palvo::testing {

// palvo's windows on the fake shell ("main" created, hidden) with the real settings
// service on "settings.yaml" in a fresh folder, registered as shared state.
class EasyModeTest : public ::testing::Test {
protected:
    EasyModeTest();

    shell::fake::FakeApp& app() { return shell->app(); }
    shell::fake::FakeDesktop& desktop() { return app().fake_desktop(); }
    // The easy-mode window, built on first use as the commands build it.
    shell::fake::FakeWindow& easy();
    windows::EasyModeController controller();

    // The window's physical rectangle as its record holds it.
    shell::PhysicalRect easy_bounds();
    // The file's bytes, or none while it does not exist.
    std::optional<std::string> file_bytes() const;
    void store(settings::EasyModeSettings const&);
    settings::EasyModeSettings stored();
    std::vector<LogRecord> warnings() const;

    TempDir dir;
    LogCapture logs;
    std::unique_ptr<shell::fake::FakeShell> shell;
    std::shared_ptr<settings::SettingsService> service;
};

shell::Monitor monitor(std::optional<std::string> name, std::int32_t x, std::int32_t y, std::uint32_t width,
    std::uint32_t height, double scale = 1.0);

// The work-area key of a 1920 x 1040 monitor at (x, 0), scale 1.
std::string area_key(std::int32_t x, bool primary);

} // namespace palvo::testing
