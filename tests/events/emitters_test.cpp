// The change events: names, payloads, and a refused emission that only warns.
#include "events/emitters.h"
#include "support/log_capture.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using Emitted = std::vector<std::pair<std::string, std::string>>;

TEST(ChangeEvents, BroadcastTheirNamesAndPayloads)
{
    TestApp app;
    settings::Settings changed;
    changed.theme = settings::Theme::Light;
    changed.project_order = { 2 };

    events::emit_tasks_changed(app);
    events::emit_projects_changed(app);
    events::emit_settings_changed(app, changed);

    EXPECT_EQ(app.emitted(),
        (Emitted { { "palvo/tasks-changed", "null" }, { "palvo/projects-changed", "null" },
            { "palvo/settings-changed",
                R"({"locale":"en","theme":"light","projectOrder":[2],"easyModeOpacity":100,)"
                R"("easyModeMonitorRecency":[],"easyModeMonitorSettlements":{},)"
                R"("easyModeVisibilityMode":"desktop-attached"})" } }));
}

TEST(ChangeEvents, ARefusedEmissionOnlyWarns)
{
    LogCapture captured;
    TestApp app;
    app.fail_emissions("the shell is closing");

    events::emit_tasks_changed(app);
    events::emit_projects_changed(app);
    events::emit_settings_changed(app, settings::Settings {});

    EXPECT_TRUE(app.emitted().empty());
    EXPECT_EQ(captured.records(),
        (std::vector<LogRecord> {
            { log::Level::Warn, "palvo_lib::events",
                "Failed to emit tasks change event: the shell is closing" },
            { log::Level::Warn, "palvo_lib::events",
                "Failed to emit projects change event: the shell is closing" },
            { log::Level::Warn, "palvo_lib::events",
                "Failed to emit settings change event: the shell is closing" },
        }));
}

} // namespace
} // namespace palvo::testing
