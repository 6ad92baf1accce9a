/*
 * Builds the application's own shell configuration, starts it on a fake shell and checks what the
 * start leaves behind: plugins, windows, files, log lines and the replies to commands. The
 * environment has to point into the temporary folder before the start, because the log, the
 * settings and the database are created below it during setup. Most tests then send commands
 * through the fake's invoke and compare the reply with the files or the emitted events. The last
 * test calls a copy of the invoke handler instead, so that it can hold a command in flight while
 * the application exits.
 */
#include "lib/run.h"

#include "base/log.h"
#include "db/pool.h"
#include "db/sqlite_handles.h"
#include "settings/settings_service.h"
#include "shell/fake/fake_shell.h"
#include "shell/invocation.h"
#include "support/temp_dir.h"
#include "support/test_reply.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using palvo::shell::fake::FakeShell;
using palvo::testing::read_file;
using palvo::testing::TempDir;

class RunConfig : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so the log sink is dropped while
    // the folder it writes to still exists, and it does not stay set for the next test.
    void TearDown() override { palvo::log::set_sink(nullptr); }

    // Call this before start(). Data and configuration get subfolders of the temporary folder,
    // which itself serves as the runtime folder, so a start leaves the user's own files alone.
    void use_fresh_folders(FakeShell& shell)
    {
        shell.app().set_environment("XDG_DATA_HOME", (m_dir / "data").string());
        shell.app().set_environment("XDG_CONFIG_HOME", (m_dir / "config").string());
        shell.app().set_environment("XDG_RUNTIME_DIR", m_dir.path().string());
    }

    TempDir m_dir;
};

TEST_F(RunConfig, OrdersThePluginsSingleInstanceFirst)
{
    auto config = palvo::build_shell_config({});
    std::vector<std::string> names;
    for (auto const& plugin : config.plugins)
        names.emplace_back(plugin->name());
    // Comparing the whole vector fixes the order and the number of plugins, so adding one means
    // changing this list.
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "single-instance", "window-state", "log", "opener", "window", "commands" }));
    EXPECT_EQ(config.identity.identifier, "ca.brenic.palvo");
    // The size is asserted first because the next line indexes into the windows.
    ASSERT_EQ(config.windows.size(), 2u);
    EXPECT_EQ(config.windows[0].label, "main");
}

TEST_F(RunConfig, StartsWithAHiddenMainWindowTheEasyModeWindowAndTheDiagnosticsLine)
{
    FakeShell shell { palvo::build_shell_config({}) };
    use_fresh_folders(shell);
    ASSERT_TRUE(shell.start().has_value());

    auto* main = shell.window("main");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->record().visible);
    ASSERT_NE(shell.window("easy-mode"), nullptr);
    EXPECT_TRUE(shell.window("easy-mode")->record().visible);
    EXPECT_NE(shell.app().state<palvo::settings::SettingsService>(), nullptr);
    // Showing the easy-mode window stores its placement.
    EXPECT_TRUE(std::filesystem::exists(m_dir / "config/ca.brenic.palvo/settings.yaml"));

    // The fake desktop has no desktop window: the attachment falls back, twice (show, then again).
    auto log = read_file(m_dir / "data/ca.brenic.palvo/logs/Palvo.log");
    // Matches a date and a time in brackets, such as [2024-01-31][08:05:00]; the digits are left
    // open because the clock is real.
    std::string stamp = R"(\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\])";
    std::string fallback = stamp
        + R"(\[palvo_lib::windows\]\[WARN\] Failed to attach Easy mode to desktop; falling back to )"
          R"(stuck-to-top: desktop Progman window not found\n)";
    std::regex lines { "^" + stamp + R"(\[palvo_lib\]\[INFO\] Palvo backend diagnostics initialized\n)"
        + fallback + fallback + "$" };
    // regex_match has to cover the whole file, so an extra log line during the start fails the
    // test, just as a missing one does.
    EXPECT_TRUE(std::regex_match(log, lines)) << log;
}

TEST_F(RunConfig, GrantsThePageLogCommandAndRefusesTheOpener)
{
    FakeShell shell { palvo::build_shell_config({}) };
    use_fresh_folders(shell);
    ASSERT_TRUE(shell.start().has_value());

    // Level 3 reaches the file as INFO, and the location given by the page becomes part of the
    // bracketed target.
    EXPECT_EQ(shell.invoke("plugin:log|log", R"({"level":3,"message":"hello","location":"app.tsx:1:2"})"),
        palvo::shell::fake::resolved("null"));
    EXPECT_EQ(shell.invoke("plugin:opener|open_url", R"({"url":"https://example.com"})"),
        palvo::shell::fake::rejected(R"("Command plugin:opener|open_url not allowed by ACL")"));
    EXPECT_NE(
        read_file(m_dir / "data/ca.brenic.palvo/logs/Palvo.log").find("[webview:app.tsx:1:2][INFO] hello\n"),
        std::string::npos);
}

} // namespace

namespace {

TEST_F(RunConfig, AnswersTheApplicationCommandsThatHaveBodies)
{
    // The start has already shown the easy-mode window, so the settings read below are not the
    // bare defaults: the recency list and the settlements hold the fake monitor's key.
    FakeShell shell { palvo::build_shell_config({}) };
    use_fresh_folders(shell);
    ASSERT_TRUE(shell.start().has_value());

    using palvo::shell::fake::rejected;
    using palvo::shell::fake::resolved;
    EXPECT_EQ(shell.invoke("greet", R"({"name":"Ada"})"), resolved(R"("Hello, Ada! Welcome to Palvo.")"));
    EXPECT_EQ(shell.invoke("get_settings"),
        resolved(
            R"({"locale":"en","theme":"system","projectOrder":[],"easyModeOpacity":100,)"
            R"("easyModeMonitorRecency":["monitor-work-area-x0-y0-size-1920x1040-scale-1000-primary-1"],)"
            R"("easyModeMonitorSettlements":{"monitor-work-area-x0-y0-size-1920x1040-scale-1000-primary-1":)"
            R"({"clippedEdge":null,"logicalPosition":{"x":0,"y":0},)"
            R"("monitorKey":"monitor-work-area-x0-y0-size-1920x1040-scale-1000-primary-1",)"
            R"("sizeState":"expanded"}},"easyModeVisibilityMode":"desktop-attached"})"));
    EXPECT_EQ(shell.invoke("update_settings", R"({"input":{"theme":"dark"}})").resolved, true);
    // The reply alone does not prove that the change was stored, so the file is read as well.
    EXPECT_NE(
        read_file(m_dir / "config/ca.brenic.palvo/settings.yaml").find("theme: dark"), std::string::npos);
    EXPECT_EQ(shell.invoke("no_such_command"), rejected(R"("Command no_such_command not found")"));
}

} // namespace

namespace {

TEST_F(RunConfig, OpensTheDatabaseAndAnswersTheTaskCommands)
{
    FakeShell shell { palvo::build_shell_config({}) };
    use_fresh_folders(shell);
    ASSERT_TRUE(shell.start().has_value());
    EXPECT_TRUE(std::filesystem::exists(m_dir / "data/ca.brenic.palvo/palvo.sqlite3"));

    auto created = shell.invoke("create_task", R"({"input":{"title":"  Water the plants "}})");
    ASSERT_TRUE(created.resolved) << created.json;
    EXPECT_NE(created.json.find(R"("title":"Water the plants")"), std::string::npos) << created.json;
    auto events = shell.app().emitted();
    // Without this check, size() - 2 on an unsigned size would wrap around when fewer than two
    // events exist.
    ASSERT_GE(events.size(), 2u);
    // The events are read from the end because the start may have emitted some before them. The
    // tasks event comes before the projects event.
    EXPECT_EQ(events[events.size() - 2].event, "palvo/tasks-changed");
    EXPECT_EQ(events.back().event, "palvo/projects-changed");

    auto listed = shell.invoke("list_tasks", R"({"filters":{}})");
    ASSERT_TRUE(listed.resolved);
    EXPECT_EQ(listed.json.front(), '[');
    EXPECT_NE(listed.json.find("Water the plants"), std::string::npos);
    // A single space is trimmed to nothing, so the title counts as missing and the rejection is an
    // object with code and message.
    EXPECT_EQ(shell.invoke("create_task", R"({"input":{"title":" "}})"),
        palvo::shell::fake::rejected(R"({"code":"validation","message":"Task title is required."})"));
}

TEST_F(RunConfig, EndsTheSetupWhenTheDatabaseCannotBeOpened)
{
    FakeShell shell { palvo::build_shell_config({}) };
    use_fresh_folders(shell);
    // A directory sits where the database file belongs, so SQLite cannot open it. It has to be
    // there before the start.
    std::filesystem::create_directories(m_dir / "data/ca.brenic.palvo/palvo.sqlite3");
    auto started = shell.start();
    ASSERT_FALSE(started.has_value());
    EXPECT_NE(started.error().message.find("error returned from database"), std::string::npos)
        << started.error().message;
    // The diagnostics line is present although the setup failed, so logging is running before the
    // database is opened.
    EXPECT_NE(read_file(m_dir / "data/ca.brenic.palvo/logs/Palvo.log")
                  .find("Palvo backend diagnostics initialized"),
        std::string::npos);
    // Neither the settings service nor the tray exists, which shows that the failure ended the
    // setup before either was put in place.
    EXPECT_EQ(shell.app().state<palvo::settings::SettingsService>(), nullptr);
    EXPECT_EQ(shell.app().tray(), nullptr);
}

} // namespace

namespace {

// Another program's connection holding the database's write lock while it lives.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once and not at the first write. If that fails, held
    // stays false and the test has to check it.
    explicit WriteLockHolder(std::filesystem::path const& file)
    {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        m_handle.reset(raw);
        held = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder()
    {
        // The destructor's body runs before m_handle is destroyed, so the connection is still open
        // for the rollback. Without the lock there is no transaction to end.
        if (held)
            sqlite3_exec(m_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    bool held { false };

private:
    palvo::db::ConnectionHandle m_handle;
};

TEST_F(RunConfig, QuitEndsACommandWaitingForTheDatabaseBeforeTheAppGoes)
{
    auto config = palvo::build_shell_config({});
    // Copied before the configuration is moved into the shell below.
    auto handle_invoke = config.invoke_handler; // the same dispatcher and runtime
    auto shell = std::make_unique<FakeShell>(std::move(config));
    use_fresh_folders(*shell);
    ASSERT_TRUE(shell->start().has_value());
    auto* pool = shell->app().state<palvo::db::Pool>();
    ASSERT_NE(pool, nullptr);
    // The baseline for the wait below: a worker that takes a connection makes this number fall,
    // which needs at least one idle connection to begin with.
    auto idle = pool->status().idle;
    ASSERT_GT(idle, 0u);
    // Opened after the start, when the database file exists. The lock stays held until the test
    // ends, so the command has no chance to succeed.
    WriteLockHolder other { m_dir / "data/ca.brenic.palvo/palvo.sqlite3" };
    ASSERT_TRUE(other.held);

    auto record = std::make_shared<palvo::testing::ReplyRecord>();
    palvo::shell::Invocation call { "create_task", R"({"input":{"title":"in flight"}})", &shell->app(),
        nullptr, palvo::testing::recording_reply(record) };
    ASSERT_TRUE(handle_invoke(call));
    // The worker has the connection: it waits for the lock, up to its busy timeout.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A lower idle count means that the command has its connection and is under way. The deadline
    // keeps the test from hanging if that does not happen.
    while (pool->status().idle == idle && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_LT(pool->status().idle, idle);

    shell->app().exit(0);
    // The exit event has ended the command: its answer is in, and the worker is gone.
    ASSERT_EQ(record->answers(), 1u) << "the command still ran after the exit event";
    auto answer = record->wait();
    EXPECT_FALSE(answer->resolved);
    // This is SQLite's own text for a lock it could not get, so the command was answered with a
    // real database error and not dropped.
    EXPECT_NE(answer->json.find("database is locked"), std::string::npos) << answer->json;
    EXPECT_EQ(shell->app().exit_status(), 0);
    shell.reset(); // the app goes; nothing of the command's is left to reach it
}

} // namespace
