// The shared start of the window tests: a fake shell built the way palvo builds the real one.
#include "windows/windows_fixture.h"

#include "config/app_configuration.h"
#include "settings/settings_service.h"
#include "shell/window_state_store.h"
#include "windows/setup_windows.h"

#include <algorithm>

namespace palvo::testing {

void WindowsTest::start(std::optional<std::string> stored_state)
{
    if (stored_state) {
        std::filesystem::create_directories(state_file().parent_path());
        write_file(state_file(), *stored_state);
    }
    ASSERT_TRUE(start_with(config::app_configuration().windows, windows::setup_windows));
}

Expected<void> WindowsTest::start_with(std::vector<shell::WindowDefinition> windows, shell::SetupHook setup)
{
    shell::AppConfig config;
    config.identity = config::app_configuration().identity;
    config.windows = std::move(windows);
    config.plugins.push_back(std::make_unique<shell::WindowStatePlugin>(
        shell::StateFlags::All, std::vector<std::string> { "main", "easy-mode" }));
    config.setup = std::move(setup);
    shell = std::make_unique<shell::fake::FakeShell>(std::move(config));
    app().set_environment("XDG_CONFIG_HOME", config_home.path().string());
    // A desktop with its desktop window, so the easy-mode window attaches without a fallback.
    auto progman = app().fake_desktop().add_window("Progman");
    app().fake_desktop().add_window("SHELLDLL_DefView", progman);
    // The setup step registers the settings service before the windows step runs.
    app().manage(std::make_shared<settings::SettingsService>(config_home / "ca.brenic.palvo/settings.yaml"));
    auto started = shell->start();
    app().clear_journal();
    app().clear_emitted();
    return started;
}

std::filesystem::path WindowsTest::state_file() const
{
    return config_home.path() / "ca.brenic.palvo" / ".window-state.json";
}

std::vector<LogRecord> WindowsTest::warnings() const
{
    auto records = logs.records();
    std::erase_if(records, [](LogRecord const& record) { return record.level > log::Level::Warn; });
    return records;
}

} // namespace palvo::testing
