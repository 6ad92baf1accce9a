// The dispatcher: exact name matching, one body per name, read order, shared state,
// which thread runs what, one answer per call, and exceptions stopping at the call.
#include "db/connection.h"
#include "lib/command_fixture.h"
#include "lib/greet.h"
#include "support/case_name.h"
#include "support/log_capture.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace palvo::testing {
namespace {

// Aggregate initialization fills the base first, so the leading string of a row goes to NamedCase
// and the second to `command`. Reordering the fields would silently shift the two strings below.
struct NameCase : palvo::testing::NamedCase<NameCase> {
    std::string command;
    std::string body; // a body every reader accepts
    // True expects the body and the answer on a thread other than the test's; false expects both
    // on the calling thread.
    bool async;
};

class EveryCommand : public ::testing::TestWithParam<NameCase>, public CommandFixture { };

// Sends one valid call and reads back what the bodies logged. A table entry wired to the wrong
// body would log another name, and a body run twice or not at all would change the count.
TEST_P(EveryCommand, ReachesItsOwnBodyOnItsThread)
{
    auto const& c = GetParam();
    auto outcome = call(c.command, c.body);
    EXPECT_TRUE(outcome.resolved) << outcome.json;
    auto calls = log->calls();
    // Has to stop the test on failure, because the lines below index the first entry.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, c.command);
    if (c.async) {
        EXPECT_NE(calls[0].thread, std::this_thread::get_id());
        // Compares the replying thread with the one that ran the body, so an answer handed back to
        // the caller's thread would fail here.
        EXPECT_EQ(outcome.thread, calls[0].thread) << "the worker answers";
    } else {
        EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    }
}

// One row for each of the 29 commands, 16 synchronous and then the 13 task and project commands
// that run asynchronously. Nothing here compares the list with the command table, so a new command
// needs its row added by hand. The arguments must get past the command's readers, or the call
// would be rejected before its body is logged.
INSTANTIATE_TEST_SUITE_P(Dispatcher, EveryCommand,
    ::testing::Values(NameCase { "Greet", "greet", R"({"name":"a"})", false },
        NameCase { "ShowMainWindow", "show_main_window", "{}", false },
        NameCase { "ShowMyDayWindow", "show_my_day_window", "{}", false },
        NameCase { "ShowEasyModeWindow", "show_easy_mode_window", "{}", false },
        NameCase { "GetEasyModeSnapshot", "get_easy_mode_snapshot", "{}", false },
        NameCase { "SetEasyModeVisibilityMode", "set_easy_mode_visibility_mode",
            R"({"visibilityMode":"desktop-attached"})", false },
        NameCase { "BeginEasyModeDrag", "begin_easy_mode_drag", R"({"cursorPosition":[1,2]})", false },
        NameCase { "MoveEasyModeWindowForDrag", "move_easy_mode_window_for_drag",
            R"({"cursorPosition":[1,2],"pointerOffset":[3,4]})", false },
        NameCase { "SettleEasyModeWindow", "settle_easy_mode_window", R"({"windowPosition":[1,2]})", false },
        NameCase { "SettleEasyModeWindowForDrag", "settle_easy_mode_window_for_drag",
            R"({"cursorPosition":[1,2],"pointerOffset":[3,4]})", false },
        NameCase { "CollapseEasyModeWindow", "collapse_easy_mode_window", "{}", false },
        NameCase {
            "SetEasyModeSizeState", "set_easy_mode_size_state", R"({"sizeState":"collapsed"})", false },
        NameCase { "SetEasyModeOpacity", "set_easy_mode_opacity", R"({"opacity":50})", false },
        NameCase { "RestoreEasyModeWindow", "restore_easy_mode_window", "{}", false },
        NameCase { "GetSettings", "get_settings", "{}", false },
        NameCase { "UpdateSettings", "update_settings", R"({"input":{}})", false },
        NameCase { "CreateTask", "create_task", R"({"input":{"title":"a"}})", true },
        NameCase { "GetTask", "get_task", R"({"id":1})", true },
        NameCase { "UpdateTask", "update_task",
            R"({"id":1,"input":{"title":"a","priority":3,"completed":false,"projectIds":[]}})", true },
        NameCase { "SetTaskCompleted", "set_task_completed", R"({"id":1,"completed":true})", true },
        NameCase { "DeleteTask", "delete_task", R"({"id":1})", true },
        NameCase { "RestoreTask", "restore_task", R"({"id":1})", true },
        NameCase { "ListTasks", "list_tasks", R"({"filters":{}})", true },
        NameCase { "CreateProject", "create_project", R"({"input":{"name":"a"}})", true },
        NameCase { "UpdateProject", "update_project", R"({"id":1,"input":{"name":"a"}})", true },
        NameCase { "ListProjects", "list_projects", R"({"input":{}})", true },
        NameCase { "DeleteProject", "delete_project", R"({"id":1})", true },
        NameCase { "RestoreProject", "restore_project", R"({"id":1})", true },
        NameCase { "ReorderProjects", "reorder_projects", R"({"input":{"projectIds":[]}})", true }),
    case_name);

// A name that must match no command. It needs no arguments of its own, since all rows share those
// in the test.
struct UnknownCase : palvo::testing::NamedCase<UnknownCase> {
    std::string command;
};

class UnknownName : public ::testing::TestWithParam<UnknownCase>, public CommandFixture { };

// Calls `handle_invoke` directly instead of going through `send`, because the test has to inspect
// the invocation after it was declined: the reply must be unused and the command text still in
// place, so that the caller can go on with both.
TEST_P(UnknownName, IsLeftToTheShellUnanswered)
{
    auto record = std::make_shared<ReplyRecord>();
    // The arguments carry the `name` that `greet` reads and the `id` that `get_task` reads, so a
    // near miss that matched one of those would have its arguments ready and show up in the log
    // instead of failing at a reader.
    shell::Invocation invocation { GetParam().command, R"({"name":"a","id":1})", &app, nullptr,
        recording_reply(record) };
    EXPECT_FALSE(handle_invoke(std::make_shared<CommandBodies const>(bodies), runtime, invocation));
    EXPECT_FALSE(invocation.reply.answered()) << "the shell still holds the reply";
    // Guards against the dispatcher moving the name out of the invocation before it knows whether
    // it will take the call.
    EXPECT_EQ(invocation.command, GetParam().command);
    EXPECT_EQ(record->answers(), 0u);
    EXPECT_TRUE(log->calls().empty());
}

// Near misses for an exact match. The 33-byte name is the longest command, at 32 bytes, plus one
// underscore, and `create_tusk` has the 11 bytes of `create_task`, so a comparison of length alone
// would accept it. The embedded NUL needs the explicit length 6: built from the literal alone the
// string would end at 5 bytes and be plain `greet`.
INSTANTIATE_TEST_SUITE_P(Dispatcher, UnknownName,
    ::testing::Values(UnknownCase { "Capitalised", "Greet" }, UnknownCase { "TrailingBlank", "greet " },
        UnknownCase { "LeadingBlank", " greet" }, UnknownCase { "Prefix", "gree" },
        UnknownCase { "Empty", "" }, UnknownCase { "Longer", "greets" },
        UnknownCase { "ThirtyThreeBytes", "settle_easy_mode_window_for_drag_" },
        UnknownCase { "SameLengthOtherName", "create_tusk" }, UnknownCase { "Plural", "list_task" },
        UnknownCase { "CamelCase", "listTasks" }, UnknownCase { "EmbeddedNul", std::string("greet\0", 6) },
        UnknownCase { "PluginCommand", "plugin:opener|open_url" }),
    case_name);

class Dispatcher : public ::testing::Test, public CommandFixture { };

// An empty body makes the dispatcher decline the call, which `send` reports as a null record. The
// `get_task` call afterwards shows that the other commands still work on the same set of bodies.
TEST_F(Dispatcher, LeavesACommandWithoutBodyToTheShell)
{
    bodies.create_task = nullptr;
    EXPECT_EQ(send("create_task", R"({"input":{"title":"a"}})"), nullptr);
    auto handled = send("get_task", R"({"id":1})");
    ASSERT_NE(handled, nullptr);
    EXPECT_TRUE(handled->wait());
}

// With several things wrong at once, the answer shows which is read first. The message names the
// state key and then the command, and no body runs.
TEST_F(Dispatcher, RejectsAMissingStateNamingKeyThenCommand)
{
    TestApp bare; // nothing registered
    // The id is malformed on purpose. The answer still names the missing database, so `get_task`
    // looks up that state before it reads the id.
    auto no_database = send("get_task", R"({"id":"bad"})", &bare)->wait();
    EXPECT_EQ(nlohmann::json::parse(no_database->json),
        "state `database` is not registered for command `get_task`");
    auto no_settings = send("get_settings", "{}", &bare)->wait();
    EXPECT_FALSE(no_settings->resolved);
    EXPECT_EQ(nlohmann::json::parse(no_settings->json),
        "state `settings` is not registered for command `get_settings`");
    EXPECT_TRUE(log->calls().empty());
}

// The reverse order of the previous test: the bare app has no settings state either, yet the bad
// `input` is what gets reported, because `update_settings` reads that argument first.
TEST_F(Dispatcher, ReadsAPageArgumentBeforeALaterState)
{
    TestApp bare;
    auto outcome = send("update_settings", R"({"input":5})", &bare)->wait();
    EXPECT_EQ(nlohmann::json::parse(outcome->json),
        "invalid args `input` for command `update_settings`: invalid type: integer `5`, expected struct "
        "SettingsUpdate");
}

// Holds `create_task` at a shared future while `list_tasks`, sent later, runs to its end. Each
// body takes the next number as it finishes, so the list gets 1 and the create gets 2.
TEST_F(Dispatcher, AnswersAsyncCallsInTheOrderTheyFinish)
{
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<int> sequence { 0 };
    std::atomic<int> create_finished { 0 };
    std::atomic<int> list_finished { 0 };
    // Captures the locals by reference, so this body has to finish before the test returns;
    // waiting for `created` below sees to that.
    bodies.create_task
        = [&](shell::App&, db::Pool&, tasks::CreateTaskInput) -> CommandBodies::TaskAnswer<tasks::Task> {
        released.wait();
        create_finished = ++sequence;
        return tasks::Task {};
    };
    bodies.list_tasks
        = [&](db::Pool&, tasks::TaskFilters) -> CommandBodies::TaskAnswer<std::vector<tasks::Task>> {
        list_finished = ++sequence;
        return std::vector<tasks::Task> {};
    };

    auto created = send("create_task", R"({"input":{"title":"a"}})");
    auto listed = send("list_tasks", R"({"filters":{}})");
    // Must come before the release. If the two calls ran one after the other, the list could not
    // finish while the create is blocked, and this wait would not succeed.
    ASSERT_TRUE(listed->wait());
    EXPECT_EQ(created->answers(), 0u) << "create_task is still running";
    release.set_value();
    ASSERT_TRUE(created->wait());
    EXPECT_LT(list_finished, create_finished);
    EXPECT_EQ(listed->wait()->json, "[]");
}

// Where a database command's body ran, and where the statements it sent ran.
struct BodyThreads {
    // The thread that entered the command's body.
    std::thread::id body;
    // The thread that ran the job passed to the connection.
    std::thread::id job;
};

// The body borrows a connection and runs a job on it, noting the thread in both places. Equal ids
// mean that the job ran directly on the body's thread; the answer has to come from that thread as
// well.
TEST_F(Dispatcher, RunsADatabaseCommandOnTheThreadOfAnIdleConnectionLentToIt)
{
    std::promise<BodyThreads> seen;
    bodies.get_task = [&](db::Pool& pool, tasks::TaskId) -> CommandBodies::TaskAnswer<tasks::Task> {
        // `job` starts as the default id, which belongs to no running thread, so a job that was
        // not run cannot pass for one on the body's thread.
        BodyThreads threads { std::this_thread::get_id(), {} };
        auto connection = pool.acquire();
        EXPECT_TRUE(connection.has_value());
        EXPECT_TRUE(connection->run([&](db::Connection&) -> db::Result<void> {
            threads.job = std::this_thread::get_id();
            return {};
        }));
        // Set after `run` has returned, so the copy that crosses to the test thread holds both
        // ids.
        seen.set_value(threads);
        return tasks::Task {};
    };

    auto outcome = send("get_task", R"({"id":1})")->wait();
    auto threads = seen.get_future().get();

    ASSERT_TRUE(outcome && outcome->resolved);
    EXPECT_NE(threads.body, std::this_thread::get_id());
    EXPECT_EQ(threads.job, threads.body) << "its statements need no hand-over";
    EXPECT_EQ(outcome->thread, threads.body) << "and it answers from there";
}

// The counterpart of the test above: with the connections taken, the command still has to leave
// the calling thread and succeed. The logging body does not touch the pool, so it cannot get stuck
// waiting for a connection.
TEST_F(Dispatcher, RunsADatabaseCommandOnAWorkerWhenNoConnectionIsIdle)
{
    auto* pool = app.state<db::Pool>();
    ASSERT_NE(pool, nullptr);
    // Keeps the connections out of the pool while the command runs. The count of 5 has to cover
    // all that the pool can lend; with a larger pool one would stay idle and the test would
    // exercise the previous case instead.
    std::vector<db::PooledConnection> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(pool->acquire().value());

    auto outcome = call("get_task", R"({"id":1})");

    EXPECT_TRUE(outcome.resolved) << outcome.json;
    ASSERT_EQ(log->calls().size(), 1u);
    EXPECT_NE(log->calls()[0].thread, std::this_thread::get_id());
}

// Throws once on the calling thread and once on another. Both must become a rejection with the
// exception's text behind `internal error: `, answered once and logged once, without the exception
// leaving the call.
TEST_F(Dispatcher, CatchesAnExceptionAtTheCallAndAnswersOnce)
{
    LogCapture captured;
    bodies.greet = [](std::string) -> std::string { throw std::runtime_error("boom"); };
    bodies.get_task = [](db::Pool&, tasks::TaskId) -> CommandBodies::TaskAnswer<tasks::Task> {
        throw std::runtime_error("worker boom");
    };

    auto sync = send("greet", R"({"name":"a"})");
    auto async = send("get_task", R"({"id":1})");
    EXPECT_EQ(nlohmann::json::parse(sync->wait()->json), "internal error: boom");
    EXPECT_EQ(nlohmann::json::parse(async->wait()->json), "internal error: worker boom");
    EXPECT_EQ(sync->answers(), 1u);
    EXPECT_EQ(async->answers(), 1u);

    // Read after both replies have arrived, since the asynchronous call logs from another thread
    // and an earlier look could miss its line.
    auto records = captured.records();
    auto logged = [&](std::string const& message) {
        // Compares level, target and text together and asks for exactly one, so a line logged
        // twice fails as well as a missing one.
        return std::ranges::count(records, LogRecord { log::Level::Error, "palvo_lib", message }) == 1;
    };
    EXPECT_TRUE(logged("internal error: boom"));
    EXPECT_TRUE(logged("internal error: worker boom"));
}

// Sends 100 calls that mix both kinds of command with good and bad arguments. Even rounds fail at
// the reader, with a null id and a missing name, and odd rounds reach the body.
TEST_F(Dispatcher, AnswersEveryCallExactlyOnce)
{
    std::vector<std::shared_ptr<ReplyRecord>> records;
    for (int i = 0; i < 50; ++i) {
        records.push_back(send("get_task", i % 2 ? R"({"id":1})" : R"({"id":null})"));
        records.push_back(send("greet", i % 2 ? R"({"name":"a"})" : "{}"));
    }
    for (auto const& record : records)
        ASSERT_TRUE(record->wait());
    // Counted in a second pass, once all calls have answered, which gives a stray second answer
    // time to arrive.
    for (auto const& record : records)
        EXPECT_EQ(record->answers(), 1u);
}

struct ReplyCase : palvo::testing::NamedCase<ReplyCase> {
    // Replaces a body before the call; an empty function keeps the fixture's recording body, which
    // returns a default value.
    std::function<void(CommandBodies&)> body;
    std::string command;
    std::string arguments;
    bool resolved;
    // Compared as text, so key order and spacing count too.
    std::string json;
};

class Answers : public ::testing::TestWithParam<ReplyCase>, public CommandFixture { };

// The body has to be installed before the call is made, since the call uses whatever `bodies`
// holds at that moment.
TEST_P(Answers, TakeTheirWireForm)
{
    GetParam().body(bodies);
    auto outcome = call(GetParam().command, GetParam().arguments);
    EXPECT_EQ(outcome.resolved, GetParam().resolved);
    EXPECT_EQ(outcome.json, GetParam().json);
}

// Covers the forms an answer can take: a void result is `null`, a plain error is a JSON string,
// and task and project errors are objects with `code` and `message`. A bad argument is a string
// even for `get_task`, whose own failures are objects.
INSTANTIATE_TEST_SUITE_P(Dispatcher, Answers,
    ::testing::Values(
        ReplyCase { "NothingIsNull", [](CommandBodies&) {}, "show_main_window", "{}", true, "null" },
        ReplyCase { "GreetingText", [](CommandBodies& b) { b.greet = greet; }, "greet", R"({"name":"Ada"})",
            true, R"("Hello, Ada! Welcome to Palvo.")" },
        ReplyCase { "SyncFailureIsText",
            [](CommandBodies& b) {
                b.show_main_window = [](shell::App&) -> Expected<void> {
                    return std::unexpected(Error { "main window not found" });
                };
            },
            "show_main_window", "{}", false, R"("main window not found")" },
        ReplyCase { "TaskFailureIsRecord",
            [](CommandBodies& b) {
                // Puts the id it receives into the message, so the expected `task 42` also shows
                // that the argument reached the body.
                b.get_task = [](db::Pool&, tasks::TaskId id) -> CommandBodies::TaskAnswer<tasks::Task> {
                    return std::unexpected(tasks::TaskCommandError {
                        tasks::TaskCommandErrorCode::NotFound, fmt::format("task {} was not found", id) });
                };
            },
            "get_task", R"({"id":42})", false, R"({"code":"not_found","message":"task 42 was not found"})" },
        ReplyCase { "ProjectFailureIsRecord",
            [](CommandBodies& b) {
                b.delete_project = [](shell::App&, db::Pool&, settings::SettingsService&,
                                       ProjectId) -> CommandBodies::ProjectAnswer<projects::Project> {
                    return std::unexpected(
                        projects::ProjectCommandError { projects::ProjectCommandErrorCode::Settings,
                            "settings error: failed to parse x: y" });
                };
            },
            "delete_project", R"({"id":1})", false,
            R"({"code":"settings","message":"settings error: failed to parse x: y"})" },
        ReplyCase { "AsyncArgumentFailureIsText", [](CommandBodies&) {}, "get_task", R"({"id":true})", false,
            R"("invalid args `id` for command `get_task`: invalid type: boolean `true`, expected i64")" },
        ReplyCase {
            "EmptyListIsBrackets", [](CommandBodies&) {}, "list_tasks", R"({"filters":{}})", true, "[]" },
        ReplyCase { "PointIsCompactXThenY",
            [](CommandBodies& b) {
                // Ignores the point it is sent and returns a fixed one, so -5 and 12 can only come
                // from the result. The lambda names no return type, so the explicit Expected gives
                // it the one the body needs.
                b.begin_easy_mode_drag = [](shell::App&, settings::EasyModePhysicalPoint) {
                    return Expected<settings::EasyModePhysicalPoint> { settings::EasyModePhysicalPoint {
                        -5, 12 } };
                };
            },
            "begin_easy_mode_drag", R"({"cursorPosition":{"x":1,"y":2}})", true, R"({"x":-5,"y":12})" }),
    case_name);

} // namespace
} // namespace palvo::testing
