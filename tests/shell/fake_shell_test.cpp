/*
 * Takes a FakeShell through start, commands, window and tray calls, and exit. config() builds an
 * application whose two plugins and setup function write to one shared log, so the order of their
 * calls can be compared as a plain list. The tests call start() first, then act through
 * shell.app(), shell.window() or shell.invoke(). What happened is read back from that log, from
 * the fake's journal of calls, or from the events that window handlers receive.
 */
#include "shell/fake/fake_shell.h"

#include "shell/invocation.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using palvo::Error;
using palvo::Expected;
using namespace palvo::shell;
using namespace palvo::shell::fake;

using Log = std::shared_ptr<std::vector<std::string>>;

// Holds the log through a shared pointer because the plugin itself is moved into the configuration
// and then the shell, while the test keeps its own handle to read the entries.
class RecordingPlugin final : public Plugin {
public:
    RecordingPlugin(std::string name, Log log, std::string failure = {})
        : m_name(std::move(name))
        , m_log(std::move(log))
        , m_failure(std::move(failure))
    { }

    std::string_view name() const override { return m_name; }

    Expected<void> initialize(App&) override
    {
        // Logged before the failure is returned, so a plugin that refuses to start still shows up
        // as tried.
        m_log->push_back(m_name + " initialize");
        // An empty failure text means the plugin starts normally, which is the default.
        if (!m_failure.empty())
            return std::unexpected(Error { m_failure });
        return {};
    }

    void on_window_created(Window& window) override
    {
        m_log->push_back(m_name + " created " + window.label());
    }

    void on_exit(App&) override { m_log->push_back(m_name + " exit"); }

    // The command arrives without its prefix: "plugin:second|echo" reaches this method as "echo".
    // Returning false leaves the reply untouched, and the route table expects the shell to answer
    // "not found" in that case.
    bool handle_command(std::string_view command, Invocation& invocation) override
    {
        if (command == "echo") {
            // The body goes back as it came, which lets the PluginCommand row prove that {"a":1}
            // reached the plugin unchanged.
            invocation.reply.resolve(invocation.body);
            return true;
        }
        return false;
    }

private:
    std::string m_name;
    Log m_log;
    std::string m_failure;
};

WindowDefinition window_definition(std::string label, bool create, bool visible)
{
    WindowDefinition definition;
    definition.label = std::move(label);
    definition.create = create;
    definition.visible = visible;
    return definition;
}

// The failure text goes to the second plugin alone, so a failing start shows one plugin that
// succeeded before it.
AppConfig config(Log log, std::string failure = {})
{
    AppConfig config;
    config.identity = { "Palvo", "palvo", "1.0.0", "ca.brenic.palvo" };
    // "main" is created at start but hidden. "easy-mode" is defined with create set to false, so
    // looking it up yields null until a test creates it.
    config.windows = { window_definition("main", true, false), window_definition("easy-mode", false, false) };
    config.plugins.push_back(std::make_unique<RecordingPlugin>("first", log));
    config.plugins.push_back(std::make_unique<RecordingPlugin>("second", log, std::move(failure)));
    config.setup = [log](App& app) -> Expected<void> {
        log->push_back("setup");
        auto window = app.window("main");
        // The pointer is tested before it is used, so a missing window becomes a log entry that
        // fails the comparison instead of a crash.
        log->push_back(window && !*window->is_visible() ? "main hidden" : "main missing or shown");
        return {};
    };
    // The result tells whether the command was taken, not whether it has been answered: "later"
    // returns true while its reply may still be pending.
    config.invoke_handler = [](Invocation& invocation) {
        if (invocation.command == "greet") {
            invocation.reply.resolve(R"("hello from )" + invocation.window->label() + R"(")");
            return true;
        }
        if (invocation.command == "later") {
            // The reply is moved into the detached thread, so it does not depend on the
            // invocation, which the handler sees only by reference.
            std::thread([reply = std::move(invocation.reply)]() mutable { reply.resolve("42"); }).detach();
            return true;
        }
        return false;
    };
    // Must hold for plugin commands from the page. Application commands are not subject to it:
    // "greet" is expected to work from "easy-mode", a label this function turns down.
    config.permission = [](std::string_view label, std::string_view origin, std::string_view command) {
        return label == "main" && origin == "palvo://localhost" && command != "plugin:first|forbidden";
    };
    return config;
}

TEST(FakeShell, StartsPluginsThenWindowsThenSetupOnce)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    EXPECT_EQ(*log,
        (std::vector<std::string> { "first initialize", "second initialize", "first created main",
            "second created main", "setup", "main hidden" }));
    EXPECT_EQ(shell.window("easy-mode"), nullptr);
    // A second start must fail without running anything again, hence the log still has its six
    // entries.
    EXPECT_FALSE(shell.start());
    EXPECT_EQ(log->size(), 6u);
}

TEST(FakeShell, StopsAtTheFirstFailingPlugin)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log, "lock failed"));
    auto started = shell.start();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "lock failed");
    // Initialization ends at the failure, so neither a "created" nor a "setup" entry follows and
    // no window exists.
    EXPECT_EQ(*log, (std::vector<std::string> { "first initialize", "second initialize" }));
    EXPECT_EQ(shell.window("main"), nullptr);
}

struct RouteCase : palvo::testing::NamedCase<RouteCase> {
    std::string command;
    std::string label;
    Answer answer;
};

class FakeShellRoutes : public testing::TestWithParam<RouteCase> { };

TEST_P(FakeShellRoutes, AsTheRealShell)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    // The rows that call from "easy-mode" need the window to exist, and start() does not create
    // it.
    ASSERT_TRUE(shell.app().create_window(window_definition("easy-mode", false, true)));
    // For the "later" row, invoke has to wait until the other thread has answered before it can
    // return the value.
    EXPECT_EQ(shell.invoke(GetParam().command, R"({"a":1})", GetParam().label), GetParam().answer);
}

// The texts show the order of the checks. "plugin:first|forbidden" is answered with the ACL text
// although the first plugin has no such command, so permission is decided before the plugin is
// asked. "plugin:third|echo" passes the permission function and then fails because no plugin has
// that name.
INSTANTIATE_TEST_SUITE_P(Commands, FakeShellRoutes,
    testing::Values(RouteCase { "AppCommand", "greet", "easy-mode", resolved(R"("hello from easy-mode")") },
        RouteCase { "AnswerFromAnotherThread", "later", "main", resolved("42") },
        RouteCase { "UnknownAppCommand", "grete", "main", rejected(R"("Command grete not found")") },
        RouteCase { "PluginCommand", "plugin:second|echo", "main", resolved(R"({"a":1})") },
        RouteCase { "PluginRefusedForWindow", "plugin:second|echo", "easy-mode",
            rejected(R"("Command plugin:second|echo not allowed by ACL")") },
        RouteCase { "PluginRefusedCommand", "plugin:first|forbidden", "main",
            rejected(R"("Command plugin:first|forbidden not allowed by ACL")") },
        RouteCase { "PluginWithoutTheCommand", "plugin:first|other", "main",
            rejected(R"("Command plugin:first|other not found")") },
        RouteCase { "NoSuchPlugin", "plugin:third|echo", "main",
            rejected(R"("Command plugin:third|echo not found")") },
        RouteCase {
            "NoCommandPart", "plugin:first", "main", rejected(R"("Command plugin:first not found")") }),
    palvo::testing::case_name);

// The shell's own event plugin: listen and unlisten answer with checked arguments.
TEST(FakeShell, AnswersTheEventPlugin)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    // The handler number comes back as the event id, so the 7 answered here is what unlisten is
    // given next. None of the configured plugins is called "event".
    EXPECT_EQ(
        shell.invoke("plugin:event|listen", R"({"event":"palvo/tasks-changed","handler":7})"), resolved("7"));
    EXPECT_EQ(shell.invoke("plugin:event|unlisten", R"({"event":"palvo/tasks-changed","eventId":7})"),
        resolved("null"));
    // The space makes the name invalid; the slash and hyphen in the name above are allowed.
    EXPECT_EQ(shell.invoke("plugin:event|listen", R"({"event":"tasks changed","handler":7})"),
        rejected(R"("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.")"));
    EXPECT_EQ(shell.invoke("plugin:event|emit", R"({"event":"palvo/tasks-changed"})"),
        rejected(R"("Command plugin:event|emit not found")"));
}

TEST(FakeShell, FailureSwitchesJournalAndEvents)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    auto& app = shell.app();
    app.clear_journal();
    // A failure is keyed by the call as the journal writes it, without arguments: "emit
    // palvo/projects-changed" matches that event whatever its payload. It stays in force until
    // heal() is called with the same key.
    app.fail("main.show", "cannot map window");
    app.fail("emit palvo/projects-changed", "no page");

    auto shown = app.window("main")->show();
    ASSERT_FALSE(shown);
    EXPECT_EQ(shown.error().message, "cannot map window");
    // A failed show must leave the window's recorded state as it was.
    EXPECT_FALSE(shell.window("main")->record().visible);
    EXPECT_TRUE(app.emit("palvo/tasks-changed", "null"));
    auto failed = app.emit("palvo/projects-changed", "null");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "no page");

    app.heal("main.show");
    EXPECT_TRUE(app.window("main")->show());
    EXPECT_TRUE(shell.window("main")->record().visible);
    EXPECT_TRUE(app.window("main")->set_outer_position({ 10, -20 }));
    // Failed calls are journaled too, so "main.show" appears twice: once refused, once after
    // heal(). The list of emitted events below holds just the one that succeeded.
    EXPECT_EQ(app.journal(),
        (std::vector<std::string> { "main.show", "emit palvo/tasks-changed null",
            "emit palvo/projects-changed null", "main.show", "main.set_outer_position 10,-20" }));
    EXPECT_EQ(app.emitted(), (std::vector<EmittedEvent> { { "palvo/tasks-changed", "null" } }));
}

TEST(FakeShell, CloseRequestClosesUnlessPrevented)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    auto* main = shell.app().window("main");
    bool prevent = true;
    std::vector<WindowEventKind> seen;
    main->add_event_handler([&](WindowEvent const& event) {
        seen.push_back(event.kind);
        // The handler receives other kinds of event as well, so the pointer is checked before the
        // decision is written through it.
        if (event.prevent_close)
            *event.prevent_close = prevent;
    });
    EXPECT_FALSE(shell.app().close_requested("main"));
    EXPECT_NE(shell.app().window("main"), nullptr);
    prevent = false;
    EXPECT_TRUE(shell.app().close_requested("main"));
    // The window is looked up again because the main pointer must not be used once the window has
    // been destroyed.
    EXPECT_EQ(shell.app().window("main"), nullptr);
    // Two requests but one Destroyed: the prevented request ends without it.
    EXPECT_EQ(seen,
        (std::vector<WindowEventKind> {
            WindowEventKind::CloseRequested, WindowEventKind::CloseRequested, WindowEventKind::Destroyed }));
}

TEST(FakeShell, MaximizeMovesToTheWorkAreaAndBack)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    auto* main = shell.window("main");
    // Moved before the handler is added, so this step is not among the events. It gives unmaximize
    // a position other than 0,0 to return to.
    main->simulate_move({ 100, 50 });
    std::vector<std::string> events;
    main->add_event_handler([&](WindowEvent const& event) {
        if (event.kind == WindowEventKind::Moved)
            events.push_back(
                "moved " + std::to_string(event.position.x) + "," + std::to_string(event.position.y));
        if (event.kind == WindowEventKind::Resized)
            events.push_back(
                "resized " + std::to_string(event.size.width) + "x" + std::to_string(event.size.height));
    });
    ASSERT_TRUE(main->maximize());
    ASSERT_TRUE(main->unmaximize());
    EXPECT_EQ(events,
        (std::vector<std::string> { "moved 0,0", "resized 1920x1040", "moved 100,50", "resized 800x600" }));
}

TEST(FakeShell, ExitRunsThePluginsOnceAndKeepsTheStatus)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    log->clear();
    // Calling exit from another thread merely queues the request. The join makes sure it is queued
    // before the status is checked, and run_pending() then carries it out on this thread.
    std::thread([&] { shell.app().exit(0); }).join();
    EXPECT_FALSE(shell.app().exit_status());
    shell.app().run_pending();
    shell.app().exit(3);
    // The status is optional, so this checks that it is set and holds 0. The later exit(3) neither
    // replaces it nor runs the plugins again.
    EXPECT_EQ(shell.app().exit_status(), 0);
    EXPECT_EQ(*log, (std::vector<std::string> { "first exit", "second exit" }));
}

} // namespace

namespace {

// The menu callback keeps a reference to chosen, so the vector must stay alive as long as clicks
// can arrive.
TrayDefinition tray(std::string id, std::vector<std::string>& chosen)
{
    return { .id = std::move(id),
        .icon = std::nullopt,
        .tooltip = "Palvo",
        .menu = { { "quit", "Quit", false } },
        .on_menu_event = [&chosen](std::string_view entry) { chosen.emplace_back(entry); } };
}

TEST(FakeShell, KeepsOneTrayPerIdAndDeliversItsClicks)
{
    auto log = std::make_shared<std::vector<std::string>>();
    FakeShell shell(config(log));
    ASSERT_TRUE(shell.start());
    auto& app = shell.app();
    app.clear_journal();
    std::vector<std::string> chosen;

    app.fail("create_tray", "no notification area");
    // The refused call must leave no tray behind, or the next call with the same id would fail as
    // a duplicate.
    auto refused = app.create_tray(tray("main", chosen));
    app.heal("create_tray");
    ASSERT_TRUE(app.create_tray(tray("main", chosen)));
    auto twice = app.create_tray(tray("main", chosen));
    // Clicked after the duplicate was refused, which shows that the first tray still works.
    shell.tray()->activate("quit");

    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "no notification area");
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().message, "a tray icon with id `main` already exists");
    EXPECT_EQ(shell.tray()->tooltip(), "Palvo");
    EXPECT_EQ(shell.tray("other"), nullptr);
    EXPECT_EQ(chosen, (std::vector<std::string> { "quit" }));
    EXPECT_EQ(app.journal(),
        (std::vector<std::string> { "create_tray main", "create_tray main", "create_tray main" }));
}

} // namespace
