/*
 * Runs the easy-mode commands through palvo's own shell configuration on a fake shell and checks
 * their JSON answers, the recorded window state, the emitted events and the settings file. The
 * fixture starts a shell in a temporary folder, then deletes the settings file and clears the
 * journal, so that a missing file means the command saved nothing. Events from before a command
 * may still be listed, so tests that compare event names note the count first and look past it.
 * Answers are compared as exact text, including key order.
 */
#include "base/log.h"
#include "lib/run.h"
#include "shell/fake/fake_shell.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using palvo::shell::fake::EmittedEvent;
using palvo::shell::fake::FakeShell;
using palvo::shell::fake::rejected;
using palvo::shell::fake::resolved;
using palvo::testing::read_file;

// Describes the fake's monitor as it appears in snapshots and in the settings file. It has to
// agree with the fake's default monitor, so a change to that monitor's size, scale or primary flag
// changes this text.
std::string const key = "monitor-work-area-x0-y0-size-1920x1040-scale-1000-primary-1";

// The fake shell has no desktop window: the start fell back to stuck-to-top, and every
// snapshot after it reports that fallback until the mode is applied again.
std::string snapshot_json(std::string const& active_key, std::string const& edge, std::string const& state)
{
    // The key and the edge go in as raw JSON, so callers pass either `null` or a value with its
    // own quotes, such as `"left"`; the size state gets its quotes here.
    return R"({"activeMonitorKey":)" + active_key + R"(,"clippedEdge":)" + edge
        + R"(,"configuredVisibilityMode":"desktop-attached","effectiveVisibilityMode":"stuck-to-top",)"
          R"("isDesktopAttachmentFallback":true,"lastError":"desktop Progman window not found","sizeState":")"
        + state + R"("})";
}

// palvo's own shell configuration on the fake shell, started, in fresh folders; the
// easy-mode commands are called as a page calls them.
class EasyModeCommands : public testing::Test {
protected:
    // The folders are set before the start, so that the start already finds its data,
    // configuration and runtime paths inside the temporary directory.
    void SetUp() override
    {
        shell = std::make_unique<FakeShell>(palvo::build_shell_config({}));
        shell->app().set_environment("XDG_DATA_HOME", (dir / "data").string());
        shell->app().set_environment("XDG_CONFIG_HOME", (dir / "config").string());
        shell->app().set_environment("XDG_RUNTIME_DIR", dir.path().string());
        // A fatal failure in SetUp keeps the test body from running on a shell that did not start.
        ASSERT_TRUE(shell->start());
        // What the start did is not under test here.
        std::filesystem::remove(settings_file());
        // Lets tests count journal entries, such as window creation, without those of the start.
        shell->app().clear_journal();
    }
    // Runs before the fixture's members are destroyed, so the sink is gone while the shell and the
    // folder still exist.
    void TearDown() override { palvo::log::set_sink(nullptr); }

    // Lies under the XDG_CONFIG_HOME that SetUp hands to the shell; the two have to change
    // together.
    std::filesystem::path settings_file() const { return dir / "config/ca.brenic.palvo/settings.yaml"; }
    // A missing file gives nullopt rather than an empty string, which lets tests tell "nothing was
    // saved" from "an empty file was saved".
    std::optional<std::string> file_bytes() const
    {
        if (!std::filesystem::exists(settings_file()))
            return std::nullopt;
        return read_file(settings_file());
    }
    std::vector<EmittedEvent> emitted_since(std::size_t start) const
    {
        // Kept in one local so that both iterators belong to the same vector. The start is clamped
        // to its size, so an index past the end gives an empty result.
        auto all = shell->app().emitted();
        return { all.begin() + static_cast<std::ptrdiff_t>(std::min(start, all.size())), all.end() };
    }
    std::vector<std::string> event_names(std::size_t start = 0) const
    {
        std::vector<std::string> names;
        for (auto const& event : emitted_since(start))
            names.push_back(event.event);
        return names;
    }

    // Declared before the shell and therefore destroyed after it, so the folder outlives the shell
    // that uses it.
    palvo::testing::TempDir dir;
    std::unique_ptr<FakeShell> shell;
};

// Compares the window's address, its handler count, the number of windows and the journal around a
// command. A command that rebuilt the window or attached its handlers again would change at least
// one of them.
TEST_F(EasyModeCommands, TheStartBuiltTheWindowWhichEveryCommandReuses)
{
    auto* easy = shell->window("easy-mode");
    ASSERT_NE(easy, nullptr);
    auto handlers = easy->handler_count();
    auto before = shell->app().emitted().size();

    EXPECT_EQ(shell->invoke("get_easy_mode_snapshot"),
        resolved(snapshot_json('"' + key + '"', "null", "expanded")));

    EXPECT_EQ(shell->window("easy-mode"), easy);
    EXPECT_EQ(easy->handler_count(), handlers);
    EXPECT_EQ(shell->app().windows().size(), 2u);
    EXPECT_EQ(std::ranges::count(shell->app().journal(), "create_window easy-mode"), 0);
    EXPECT_EQ(event_names(before), std::vector<std::string> {});
    EXPECT_EQ(file_bytes(), std::nullopt);
}

// Having no monitor is not an error: the command resolves, and its last event carries a null key.
// The journal has no show call, and no file is written.
TEST_F(EasyModeCommands, ShowWithoutAMonitorAnnouncesTheNullKeyAndNeverShows)
{
    shell->app().set_monitors({});

    EXPECT_EQ(shell->invoke("show_easy_mode_window"), resolved("null"));

    auto events = shell->app().emitted();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().event, "palvo/easy-mode/controller-snapshot");
    EXPECT_EQ(events.back().payload_json,
        R"({"activeMonitorKey":null,"clippedEdge":null,"configuredVisibilityMode":"desktop-attached",)"
        R"("effectiveVisibilityMode":"stuck-to-top","isDesktopAttachmentFallback":true,)"
        R"("lastError":"desktop Progman window not found","sizeState":"expanded"})");
    EXPECT_EQ(std::ranges::count(shell->app().journal(), "easy-mode.show"), 0);
    EXPECT_EQ(file_bytes(), std::nullopt);
}

// Follows one successful show through its effects: the window becomes visible on top without
// taking the focus, one snapshot event goes out, and the monitor key is saved.
TEST_F(EasyModeCommands, ShowShowsPlacesSavesAndAnnounces)
{
    auto before = shell->app().emitted().size();

    EXPECT_EQ(shell->invoke("show_easy_mode_window"), resolved("null"));

    auto const& record = shell->window("easy-mode")->record();
    EXPECT_TRUE(record.visible);
    EXPECT_FALSE(record.focused);
    EXPECT_TRUE(record.always_on_top);
    EXPECT_EQ(record.position, (palvo::shell::PhysicalPosition { 0, 0 }));
    EXPECT_EQ(event_names(before), std::vector<std::string> { "palvo/easy-mode/controller-snapshot" });
    EXPECT_EQ(emitted_since(before).back().payload_json,
        R"({"activeMonitorKey":")" + key
            + R"(","clippedEdge":null,"configuredVisibilityMode":"desktop-attached",)"
              R"("effectiveVisibilityMode":"stuck-to-top","isDesktopAttachmentFallback":true,)"
              R"("lastError":"desktop Progman window not found","sizeState":"expanded"})");
    ASSERT_TRUE(file_bytes());
    // Matches the heading together with the line after it, so the key has to be the first entry of
    // the recency list.
    EXPECT_NE(file_bytes()->find("easy_mode_monitor_recency:\n- " + key + "\n"), std::string::npos)
        << *file_bytes();
}

// Makes the fake refuse this one event. The command must pass the error on as its own answer, a
// JSON string, instead of dropping it.
TEST_F(EasyModeCommands, AFailedSnapshotBroadcastFailsShow)
{
    shell->app().fail("emit palvo/easy-mode/controller-snapshot", "no pages");

    EXPECT_EQ(shell->invoke("show_easy_mode_window"), rejected(R"("no pages")"));
}

TEST_F(EasyModeCommands, BeginAndMoveSendAndSaveNothing)
{
    ASSERT_TRUE(shell->invoke("get_easy_mode_snapshot").resolved);
    // Gives the drag a known origin for the numbers below.
    ASSERT_TRUE(shell->window("easy-mode")->set_outer_position({ 100, 200 }));
    auto before = shell->app().emitted().size();

    // The offset is the cursor minus the window position: 95 - 100 = -5 and 212 - 200 = 12.
    EXPECT_EQ(shell->invoke("begin_easy_mode_drag", R"({"cursorPosition":[95,212]})"),
        resolved(R"({"x":-5,"y":12})"));
    // Moving subtracts the offset from the cursor: 30 - 5 = 25 and 300 - 12 = 288. The window then
    // clips to the left edge, so x becomes 0 while y stays 288. This call writes its points as
    // objects where the one before used an array, and both are accepted.
    EXPECT_EQ(shell->invoke("move_easy_mode_window_for_drag",
                  R"({"cursorPosition":{"x":30,"y":300},"pointerOffset":{"x":5,"y":12}})"),
        resolved(snapshot_json('"' + key + '"', R"("left")", "expanded")));

    EXPECT_EQ(shell->window("easy-mode")->record().position, (palvo::shell::PhysicalPosition { 0, 288 }));
    EXPECT_EQ(event_names(before), std::vector<std::string> {});
    EXPECT_EQ(file_bytes(), std::nullopt);
}

// The position is 10 from the top and 20 from the left, and the top edge is the one that clips.
// The snapshot event must repeat the answer exactly and come before the settings event.
TEST_F(EasyModeCommands, SettleAnswersTheSnapshotThenAnnouncesItAndTheSettings)
{
    auto before = shell->app().emitted().size();

    auto answer = shell->invoke("settle_easy_mode_window", R"({"windowPosition":{"x":20,"y":10}})");

    auto expected = snapshot_json('"' + key + '"', R"("top")", "expanded");
    EXPECT_EQ(answer, resolved(expected));
    EXPECT_EQ(event_names(before),
        (std::vector<std::string> { "palvo/easy-mode/controller-snapshot", "palvo/settings-changed" }));
    EXPECT_EQ(emitted_since(before).front().payload_json, expected);
    ASSERT_TRUE(file_bytes());
    EXPECT_NE(file_bytes()->find("    clipped_edge: top\n"), std::string::npos) << *file_bytes();
}

// Walks one window through collapse and expand, using both the general command and the dedicated
// ones. Asking for the state it is already in resolves with the same snapshot, and expanding
// brings the window back to its clipped position at 20, 0.
TEST_F(EasyModeCommands, SizeStateCollapsesAndExpandsAsTheirOwnCommands)
{
    // Collapsing needs a window clipped to an edge; without this step the next command would be
    // rejected.
    ASSERT_TRUE(shell->invoke("settle_easy_mode_window", R"({"windowPosition":{"x":20,"y":10}})").resolved);

    EXPECT_EQ(shell->invoke("set_easy_mode_size_state", R"({"sizeState":"collapsed"})"),
        resolved(snapshot_json('"' + key + '"', R"("top")", "collapsed")));
    EXPECT_EQ(shell->window("easy-mode")->record().inner_size, (palvo::shell::PhysicalSize { 72, 8 }));
    EXPECT_EQ(shell->invoke("collapse_easy_mode_window"),
        resolved(snapshot_json('"' + key + '"', R"("top")", "collapsed")));
    EXPECT_EQ(shell->invoke("set_easy_mode_size_state", R"({"sizeState":"expanded"})"),
        resolved(snapshot_json('"' + key + '"', R"("top")", "expanded")));
    EXPECT_EQ(shell->window("easy-mode")->record().position, (palvo::shell::PhysicalPosition { 20, 0 }));
    EXPECT_EQ(shell->invoke("restore_easy_mode_window"),
        resolved(snapshot_json('"' + key + '"', R"("top")", "expanded")));
}

// Settling at 100, 100 touches no edge, so the collapse is refused. The second call fails earlier,
// while its argument is read, because `y` is missing.
TEST_F(EasyModeCommands, ACommandThatFailsSendsNothingAndKeepsTheFile)
{
    ASSERT_TRUE(shell->invoke("settle_easy_mode_window", R"({"windowPosition":{"x":100,"y":100}})").resolved);
    // Taken after the settle, so the comparison at the end covers just the two failing commands.
    auto bytes = file_bytes();
    auto before = shell->app().emitted().size();

    EXPECT_EQ(shell->invoke("collapse_easy_mode_window"),
        rejected(R"("Easy mode collapse requires a clipped expanded settlement")"));
    EXPECT_EQ(shell->invoke("settle_easy_mode_window", R"({"windowPosition":{"x":5}})"),
        rejected(
            R"("invalid args `windowPosition` for command `settle_easy_mode_window`: missing field `y`")"));

    EXPECT_EQ(event_names(before), std::vector<std::string> {});
    EXPECT_EQ(file_bytes(), bytes);
}

TEST_F(EasyModeCommands, AFailedSettingsReloadIsTheAnswerAfterTheSnapshotWentOut)
{
    // The file turns unreadable between the save and the reload.
    shell->app().on_emit([&](EmittedEvent const& event) {
        // The snapshot event falls between saving and reloading, which makes it the place to
        // damage the file. The opening bracket starts a YAML list that is not closed, so the
        // reload cannot parse it.
        if (event.event == "palvo/easy-mode/controller-snapshot")
            palvo::testing::write_file(settings_file(), "locale: [\n");
    });
    auto before = shell->app().emitted().size();

    auto answer = shell->invoke("settle_easy_mode_window", R"({"windowPosition":{"x":20,"y":10}})");

    ASSERT_FALSE(answer.resolved);
    EXPECT_TRUE(answer.json.starts_with(R"("failed to parse )")) << answer.json;
    // The failure does not undo earlier steps: the snapshot is out and the window has moved, but
    // the settings event is not sent.
    EXPECT_EQ(event_names(before), std::vector<std::string> { "palvo/easy-mode/controller-snapshot" });
    EXPECT_EQ(shell->window("easy-mode")->record().position, (palvo::shell::PhysicalPosition { 20, 0 }));
}

// Once the configured mode equals the effective one there is no fallback left to report, so the
// flag turns false and the error null. The expected text is spelled out because `snapshot_json`
// has the desktop-attached fallback built in.
TEST_F(EasyModeCommands, VisibilityModeIsStoredAndAnnounced)
{
    auto answer = shell->invoke("set_easy_mode_visibility_mode", R"({"visibilityMode":"stuck-to-top"})");

    EXPECT_EQ(answer,
        resolved(R"({"activeMonitorKey":")" + key
            + R"(","clippedEdge":"left","configuredVisibilityMode":"stuck-to-top",)"
              R"("effectiveVisibilityMode":"stuck-to-top","isDesktopAttachmentFallback":false,)"
              R"("lastError":null,"sizeState":"expanded"})"));
    ASSERT_TRUE(file_bytes());
    EXPECT_NE(file_bytes()->find("easy_mode_visibility_mode: stuck-to-top\n"), std::string::npos);
    EXPECT_TRUE(shell->window("easy-mode")->record().always_on_top);
}

} // namespace
