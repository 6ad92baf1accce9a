// The change events: names, payloads, and a refused emission that only warns.
#include "events/emitters.h"
#include "support/log_capture.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using Emitted = std::vector<std::pair<std::string, std::string>>;

// The payload is the JSON text null, so listeners learn that something changed but not what. The
// comparison also fixes the order of the two events.
TEST(ChangeEvents, BroadcastTheirNamesAndPayloads)
{
    TestApp app;

    events::emit_tasks_changed(app);
    events::emit_projects_changed(app);

    EXPECT_EQ(
        app.emitted(), (Emitted { { "palvo/tasks-changed", "null" }, { "palvo/projects-changed", "null" } }));
}

TEST(ChangeEvents, ARefusedEmissionOnlyWarns)
{
    LogCapture captured;
    TestApp app;
    app.fail_emissions("the shell is closing");

    events::emit_tasks_changed(app);
    // The second emitter is still called after the first was refused, and each leaves its own
    // warning: its prefix, a colon and the app's reason.
    events::emit_projects_changed(app);

    EXPECT_TRUE(app.emitted().empty());
    EXPECT_EQ(captured.records(),
        (std::vector<LogRecord> {
            { log::Level::Warn, "palvo_lib::events",
                "Failed to emit tasks change event: the shell is closing" },
            { log::Level::Warn, "palvo_lib::events",
                "Failed to emit projects change event: the shell is closing" },
        }));
}

TEST(ChangeEvents, APayloadThatCouldNotBeWrittenOnlyWarns)
{
    LogCapture captured;
    TestApp app;

    // The payload arrives as an error while the app itself would accept emissions. The empty list
    // below therefore shows that nothing was sent, and the error's text ends up in the warning.
    events::emit_or_warn(
        app, "palvo/tasks-changed", std::unexpected(Error { "invalid UTF-8" }), "Failed to emit");

    EXPECT_TRUE(app.emitted().empty());
    EXPECT_EQ(captured.records(),
        (std::vector<LogRecord> {
            { log::Level::Warn, "palvo_lib::events", "Failed to emit: invalid UTF-8" } }));
}

} // namespace
} // namespace palvo::testing
