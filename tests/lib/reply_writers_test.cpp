// The exact JSON text of every record the pages receive.
#include "projects/project_json.h"
#include "settings/settings_json.h"
#include "support/case_name.h"
#include "tasks/task_json.h"
#include "windows/easy_mode_json.h"

#include <gtest/gtest.h>

#include <functional>

namespace palvo {
namespace {

// The case holds a callable and not a finished answer, so the writer runs inside the test body,
// where a failure is reported for that case. As an aggregate it fills its base first: the leading
// string of a case goes to the base, then come the writer and the expected text.
struct WriterCase : palvo::testing::NamedCase<WriterCase> {
    std::function<wire::Answer()> write;
    std::string json;
};

class RecordWriters : public ::testing::TestWithParam<WriterCase> { };

TEST_P(RecordWriters, WriteCompactJsonInDeclarationOrder)
{
    auto answer = GetParam().write();
    // A failed answer has to end the test here, since reading json through an answer that holds an
    // error is undefined.
    ASSERT_TRUE(answer);
    // The texts are compared as strings and not as parsed JSON, so a changed key order, an added
    // space or a left-out null fails too.
    EXPECT_EQ(answer->json, GetParam().json);
}

tasks::Task full_task()
{
    // Fields are filled by position. The four large instants differ from one another, so two
    // swapped fields would show in the text. The due instant of 0 checks that zero is not taken
    // for a missing value: the expected text has "dueAt":0, not null.
    return { -7, "Buy milk", "2 l", 1, 0, 1700000100, 1700000200, 1700000000, 1700000300, { 2, 5 } };
}

tasks::Task bare_task()
{
    // The fields not set here keep their defaults, which the expected text pins down: priority 3,
    // an empty project list, and null for the description and for the due, completed and deleted
    // instants.
    tasks::Task task;
    task.id = 1;
    task.title = "a";
    task.created_at = 10;
    task.updated_at = 11;
    return task;
}

projects::Project bare_project()
{
    // Colour, icon and deletion instant stay unset and are expected as null. The ProjectList case
    // copies this project and fills in those three.
    projects::Project project;
    project.id = 42;
    project.name = "Inbox";
    project.created_at = 1;
    project.updated_at = 2;
    project.task_count = 3;
    return project;
}

settings::Settings settings_with_two_settlements()
{
    settings::Settings value;
    value.locale = settings::Locale::ZhHant;
    value.theme = settings::Theme::Dark;
    // Neither this list nor the recency below is in ascending order, so a writer that sorted them
    // would fail: 3, 1 must come out as [3,1].
    value.project_order = { 3, 1 };
    value.easy_mode_opacity = 20;
    value.easy_mode_monitor_recency = { "b", "a" };
    // The longer key goes in first, yet the expected text has "a" before "ab": settlements come
    // out in the byte order of their keys, not in the order of insertion.
    value.easy_mode_monitor_settlements["ab"]
        = { settings::EasyModeEdge::Right, { -4, 5 }, "ab", settings::EasyModeSizeState::Collapsed };
    value.easy_mode_monitor_settlements["a"]
        = { std::nullopt, { 0, 0 }, "a", settings::EasyModeSizeState::Expanded };
    value.easy_mode_visibility_mode = settings::EasyModeVisibilityMode::StuckToTop;
    return value;
}

windows::EasyModeControllerSnapshot fallback_snapshot()
{
    windows::EasyModeControllerSnapshot snapshot;
    snapshot.active_monitor_key = "DP-1";
    snapshot.clipped_edge = settings::EasyModeEdge::Left;
    // The configured and the effective mode differ, so a writer that mixed up the two would be
    // caught.
    snapshot.configured_visibility_mode = settings::EasyModeVisibilityMode::DesktopAttached;
    snapshot.effective_visibility_mode = settings::EasyModeVisibilityMode::StuckToTop;
    snapshot.is_desktop_attachment_fallback = true;
    snapshot.last_error = "no desktop window";
    snapshot.size_state = settings::EasyModeSizeState::Collapsed;
    return snapshot;
}

// Adjacent string literals are joined at compile time, so the line breaks within the expected
// texts are not part of the JSON.
INSTANTIATE_TEST_SUITE_P(Replies, RecordWriters,
    ::testing::Values(
        WriterCase { "FullTask", [] { return tasks::serialize_task_reply(full_task()); },
            R"({"id":-7,"title":"Buy milk","description":"2 l","priority":1,"dueAt":0,"completedAt":1700000100,)"
            R"("deletedAt":1700000200,"createdAt":1700000000,"updatedAt":1700000300,"projectIds":[2,5]})" },
        WriterCase { "BareTask", [] { return tasks::serialize_task_reply(bare_task()); },
            R"({"id":1,"title":"a","description":null,"priority":3,"dueAt":null,"completedAt":null,)"
            R"("deletedAt":null,"createdAt":10,"updatedAt":11,"projectIds":[]})" },
        WriterCase { "TaskList",
            [] {
                // The same task twice shows that a list keeps repeated entries and separates them
                // with a bare comma.
                return tasks::serialize_task_list_reply({ bare_task(), bare_task() });
            },
            R"([{"id":1,"title":"a","description":null,"priority":3,"dueAt":null,"completedAt":null,)"
            R"("deletedAt":null,"createdAt":10,"updatedAt":11,"projectIds":[]},{"id":1,"title":"a",)"
            R"("description":null,"priority":3,"dueAt":null,"completedAt":null,"deletedAt":null,"createdAt":10,)"
            R"("updatedAt":11,"projectIds":[]}])" },
        WriterCase { "EmptyTaskList", [] { return tasks::serialize_task_list_reply({}); }, "[]" },
        WriterCase { "InvalidUtf8Title",
            [] {
                auto task = bare_task();
                // The byte C3 opens a two-byte UTF-8 sequence whose second byte is absent. The
                // writer must put U+FFFD, the bytes EF BF BD, in its place and still answer. The
                // expected text is an ordinary literal because a raw one would keep the escapes as
                // typed.
                task.title = "\xc3";
                return tasks::serialize_task_reply(task);
            },
            "{\"id\":1,\"title\":\"\xef\xbf\xbd\",\"description\":null,\"priority\":3,\"dueAt\":null,"
            "\"completedAt\":null,\"deletedAt\":null,\"createdAt\":10,\"updatedAt\":11,\"projectIds\":[]}" },
        WriterCase { "BareProject", [] { return projects::serialize_project_reply(bare_project()); },
            R"({"id":42,"name":"Inbox","color":null,"icon":null,"deletedAt":null,"createdAt":1,"updatedAt":2,)"
            R"("taskCount":3})" },
        WriterCase { "ProjectList",
            [] {
                auto coloured = bare_project();
                coloured.color = "#ff0000";
                coloured.icon = "star";
                coloured.deleted_at = 9;
                return projects::serialize_project_list_reply({ coloured });
            },
            R"([{"id":42,"name":"Inbox","color":"#ff0000","icon":"star","deletedAt":9,"createdAt":1,)"
            R"("updatedAt":2,"taskCount":3}])" },
        WriterCase { "DefaultSettings", [] { return settings::serialize_settings_reply({}); },
            R"({"locale":"en","theme":"system","projectOrder":[],"easyModeOpacity":100,)"
            R"("easyModeMonitorRecency":[],"easyModeMonitorSettlements":{},)"
            R"("easyModeVisibilityMode":"desktop-attached"})" },
        WriterCase { "SettlementsInKeyByteOrder",
            [] { return settings::serialize_settings_reply(settings_with_two_settlements()); },
            R"({"locale":"zh-Hant","theme":"dark","projectOrder":[3,1],"easyModeOpacity":20,)"
            R"("easyModeMonitorRecency":["b","a"],"easyModeMonitorSettlements":{"a":{"clippedEdge":null,)"
            R"("logicalPosition":{"x":0,"y":0},"monitorKey":"a","sizeState":"expanded"},"ab":{)"
            R"("clippedEdge":"right","logicalPosition":{"x":-4,"y":5},"monitorKey":"ab",)"
            R"("sizeState":"collapsed"}},"easyModeVisibilityMode":"stuck-to-top"})" },
        WriterCase { "EmptySnapshot",
            [] {
                // With nothing set, the monitor key, the edge and the last error are null, while
                // both modes and the size state still have a text of their own.
                return windows::serialize_controller_snapshot_reply(windows::EasyModeControllerSnapshot {});
            },
            R"({"activeMonitorKey":null,"clippedEdge":null,"configuredVisibilityMode":"desktop-attached",)"
            R"("effectiveVisibilityMode":"desktop-attached","isDesktopAttachmentFallback":false,)"
            R"("lastError":null,"sizeState":"expanded"})" },
        WriterCase { "FallbackSnapshot",
            [] { return windows::serialize_controller_snapshot_reply(fallback_snapshot()); },
            R"({"activeMonitorKey":"DP-1","clippedEdge":"left","configuredVisibilityMode":"desktop-attached",)"
            R"("effectiveVisibilityMode":"stuck-to-top","isDesktopAttachmentFallback":true,)"
            R"("lastError":"no desktop window","sizeState":"collapsed"})" },
        WriterCase { "Point",
            [] {
                return windows::serialize_point_reply({ -5, 12 });
            },
            R"({"x":-5,"y":12})" }),
    palvo::testing::case_name);

TEST(CommandErrors, AreCodeThenMessage)
{
    EXPECT_EQ(wire::dump_compact(tasks::serialize_task_command_error(
                  { tasks::TaskCommandErrorCode::Validation, "Task title is required." })),
        R"({"code":"validation","message":"Task title is required."})");
    EXPECT_EQ(tasks::task_error_code_text(tasks::TaskCommandErrorCode::NotFound), "not_found");
    EXPECT_EQ(tasks::task_error_code_text(tasks::TaskCommandErrorCode::Database), "database");
    EXPECT_EQ(wire::dump_compact(projects::serialize_project_command_error(
                  { projects::ProjectCommandErrorCode::NotFound, "project 42 was not found" })),
        R"({"code":"not_found","message":"project 42 was not found"})");
    EXPECT_EQ(projects::project_error_code_text(projects::ProjectCommandErrorCode::Settings), "settings");
}

TEST(CommandErrors, ConvertIntoRejectionsAsTheyAre)
{
    // A typed error converts into the answer's rejection, whose value is already JSON. A command
    // error becomes an object with code and message, whereas the plain Error below becomes a JSON
    // string, so its quotes belong to the expected text.
    wire::Answer task = std::unexpected(
        tasks::TaskCommandError { tasks::TaskCommandErrorCode::Database, "database error: busy" });
    EXPECT_EQ(task.error().value.dump(), R"({"code":"database","message":"database error: busy"})");
    wire::Answer text = std::unexpected(Error { "failed to access x: denied" });
    EXPECT_EQ(text.error().value.dump(), R"("failed to access x: denied")");
}

} // namespace
} // namespace palvo
