// The settings change event: its name, the settings written out whole, and a refused
// emission that only warns under the change events' log target.
#include "settings/settings_changed_event.h"
#include "support/log_capture.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using Emitted = std::vector<std::pair<std::string, std::string>>;

TEST(SettingsChangedEvent, BroadcastsTheSettingsWrittenOutWhole)
{
    TestApp app;
    settings::Settings changed;
    changed.theme = settings::Theme::Light;
    changed.project_order = { 2 };

    settings::emit_settings_changed(app, changed);

    EXPECT_EQ(app.emitted(),
        (Emitted { { "palvo/settings-changed",
            R"({"locale":"en","theme":"light","projectOrder":[2],"easyModeOpacity":100,)"
            R"("easyModeMonitorRecency":[],"easyModeMonitorSettlements":{},)"
            R"("easyModeVisibilityMode":"desktop-attached"})" } }));
}

TEST(SettingsChangedEvent, ARefusedEmissionOnlyWarns)
{
    LogCapture captured;
    TestApp app;
    app.fail_emissions("the shell is closing");

    settings::emit_settings_changed(app, settings::Settings {});

    EXPECT_TRUE(app.emitted().empty());
    EXPECT_EQ(captured.records(),
        (std::vector<LogRecord> { { log::Level::Warn, "palvo_lib::events",
            "Failed to emit settings change event: the shell is closing" } }));
}

} // namespace
} // namespace palvo::testing
