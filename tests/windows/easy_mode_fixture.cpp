// The shared start of the easy-mode tests: the configured windows on the fake shell
// and the real settings service in a temporary folder.
#include "windows/easy_mode_fixture.h"

#include "config/app_configuration.h"
#include "settings/easy_mode_settlement_json.h"
#include "settings/enum_texts.h"
#include "windows/easy_mode_json.h"
#include "windows/easy_mode_window.h"

#include <fmt/format.h>

#include <fstream>

namespace palvo::settings {

// Stands in the type's own namespace so that GoogleTest finds it by argument-dependent lookup.
void PrintTo(EasyModeSettlement const& settlement, std::ostream* out)
{
    *out << settlement_to_json(settlement).dump();
}

void PrintTo(EasyModeSettings const& settings, std::ostream* out)
{
    *out << "recency";
    // Printed in stored order, as that order is part of what the tests compare.
    for (auto const& key : settings.easy_mode_monitor_recency)
        *out << " " << key;
    for (auto const& [key, settlement] : settings.easy_mode_monitor_settlements)
        *out << "; " << settlement_to_json(settlement).dump();
    *out << "; " << visibility_mode_texts.text(settings.easy_mode_visibility_mode);
}

} // namespace palvo::settings

namespace palvo::windows {

void PrintTo(EasyModeControllerSnapshot const& snapshot, std::ostream* out)
{
    *out << controller_snapshot_to_json(snapshot).dump();
}

} // namespace palvo::windows

namespace palvo::testing {

// The order counts: the shell must exist before the service can be registered with its app, and
// the journal is cleared last so that startup calls do not show in it.
EasyModeTest::EasyModeTest()
{
    shell::AppConfig config;
    config.identity = config::app_configuration().identity;
    config.windows = config::app_configuration().windows;
    shell = std::make_unique<shell::fake::FakeShell>(std::move(config));
    // EXPECT is used because GoogleTest's ASSERT macros cannot stand in a constructor.
    EXPECT_TRUE(shell->start());
    service = std::make_shared<settings::SettingsService>(dir / "settings.yaml");
    app().manage(service);
    app().clear_journal();
}

// Ensures the window on each call, so whichever helper needs it first may ask for it.
shell::fake::FakeWindow& EasyModeTest::easy()
{
    auto window = windows::ensure_easy_mode_window(app());
    EXPECT_TRUE(window) << window.error().message;
    return *shell->window("easy-mode");
}

windows::EasyModeController EasyModeTest::controller()
{
    return windows::EasyModeController(app(), easy(), *service);
}

shell::PhysicalRect EasyModeTest::easy_bounds()
{
    auto const& record = easy().record();
    return { record.position, record.inner_size };
}

// None and an empty string stay distinct, so a missing file is not taken for an empty one.
std::optional<std::string> EasyModeTest::file_bytes() const
{
    if (!std::filesystem::exists(dir / "settings.yaml"))
        return std::nullopt;
    return read_file(dir / "settings.yaml");
}

void EasyModeTest::store(settings::EasyModeSettings const& settings)
{
    EXPECT_TRUE(service->save_easy_mode_settings(settings));
}

// A failed load is recorded as a test failure, then defaults are returned so that the caller can
// go on.
settings::EasyModeSettings EasyModeTest::stored()
{
    auto loaded = service->load_easy_mode_settings();
    EXPECT_TRUE(loaded) << loaded.error().message;
    return loaded.value_or(settings::EasyModeSettings {});
}

std::vector<LogRecord> EasyModeTest::warnings() const
{
    auto records = logs.records();
    // Levels that compare greater than Warn are dropped; Warn itself stays.
    std::erase_if(records, [](LogRecord const& record) { return record.level > log::Level::Warn; });
    return records;
}

// Bounds and work area are made equal, so no strip is reserved for a taskbar.
shell::Monitor monitor(std::optional<std::string> name, std::int32_t x, std::int32_t y, std::uint32_t width,
    std::uint32_t height, double scale)
{
    return shell::Monitor { .name = std::move(name),
        .bounds = { { x, y }, { width, height } },
        .work_area = { { x, y }, { width, height } },
        .scale_factor = scale };
}

// Spells the key out for y 0 and scale 1; area_key(1920, false) ends in scale-1000-primary-0.
std::string area_key(std::int32_t x, bool primary)
{
    return fmt::format("monitor-work-area-x{}-y0-size-1920x1040-scale-1000-primary-{}", x, primary ? 1 : 0);
}

} // namespace palvo::testing
