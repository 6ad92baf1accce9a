/*
 * Drives the window state plugin through a fake shell: the tests restore windows from records,
 * track what moves, resizes and closes leave in a record, and load and save the JSON file. The
 * fixture gives each test its own config home. A test first writes the file if it needs one, then
 * calls start(), then reads the store, the windows or the journal of window operations. The table
 * tests share one positional layout for a record: width, height, x, y, previous x, previous y,
 * maximized, visible, decorated, fullscreen. What lasts between runs passes through the file that
 * exit writes.
 */
#include "shell/fake/fake_shell.h"
#include "shell/window_state_store.h"
#include "support/case_name.h"
#include "support/found_value_cases.h"
#include "support/processor_time.h"
#include "support/temp_dir.h"
#include "support/unusual_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace palvo::shell {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// WindowState. A failed comparison then prints the record in the form of the file, under the
// placeholder label "record".
void PrintTo(WindowState const& state, std::ostream* out)
{
    *out << format_window_states({ { "record", state } });
}

} // namespace palvo::shell

namespace {

using namespace palvo::shell;
using namespace palvo::shell::fake;
using palvo::testing::processor_time;
using palvo::testing::read_file;
using palvo::testing::refused_value_cases;
using palvo::testing::RefusedValueCase;
using palvo::testing::TempDir;
using palvo::testing::ValueKind;
using palvo::testing::write_file;

// Starts hidden, so a show in the journal or a visible window comes from the code under test. The
// place follows from centring in 1920 x 1040: (1920 - 800) / 2 = 560 and (1040 - 600) / 2 = 220.
WindowDefinition hidden_window(std::string label)
{
    WindowDefinition definition;
    definition.label = std::move(label);
    definition.visible = false;
    definition.center = true; // 800 x 600 at (560, 220) on the default monitor
    return definition;
}

// Both rectangles start at the given corner; the second is 40 pixels shorter. Two monitors side by
// side are made by giving the second one x = 1920.
Monitor monitor(std::string name, std::int32_t x, std::int32_t y)
{
    return { name, { { x, y }, { 1920, 1080 } }, { { x, y }, { 1920, 1040 } }, 1.0 };
}

class WindowStateTest : public testing::Test {
protected:
    // The folder name is the last field of the identity set in start(); the two have to stay
    // equal, or the tests look at a file the shell does not use.
    std::filesystem::path folder() const { return config_home.path() / "ca.brenic.palvo"; }
    std::filesystem::path file() const { return folder() / ".window-state.json"; }

    // Call this before start(): the tests expect the records to be there once the shell runs.
    void store_file(std::string const& text)
    {
        std::filesystem::create_directories(folder());
        write_file(file(), text);
    }

    // May be called again in one test: the new shell replaces the old one but keeps the same
    // config home, so it finds the file the earlier run saved.
    void start(std::vector<WindowDefinition> windows = { hidden_window("main") })
    {
        AppConfig config;
        config.identity = { "Palvo", "palvo", "1.0.0", "ca.brenic.palvo" };
        config.windows = std::move(windows);
        // These labels are left alone when their windows are created. Listing "main" lets a test
        // call restore() itself and see its effects apart from those of the start.
        config.plugins.push_back(std::make_unique<WindowStatePlugin>(
            StateFlags::All, std::vector<std::string> { "main", "easy-mode" }));
        config.permission = [](auto...) { return true; };
        shell = std::make_unique<FakeShell>(std::move(config));
        // Has to come before the start, so that the shell looks in the temporary folder and not in
        // the real config home of whoever runs the tests.
        shell->app().set_environment("XDG_CONFIG_HOME", config_home.path().string());
        ASSERT_TRUE(shell->start());
    }

    // Looked up anew on each call, since start() replaces the shell; do not hold the reference
    // across a second start().
    WindowStateStore& store() { return *shell->app().state<WindowStateStore>(); }
    // Needs a window labelled "main", so tests that call start({}) must not use it.
    FakeWindow& main() { return *shell->window("main"); }

    // Declared before the shell, so it is destroyed after it and the folder outlives the shell
    // that uses it.
    TempDir config_home;
    std::unique_ptr<FakeShell> shell;
};

// One restore() call and its results. An empty monitor list keeps the fake's default, and an empty
// failure means that no operation is made to fail; otherwise it needs both its entries. An empty
// error means success.
struct RestoreCase : palvo::testing::NamedCase<RestoreCase> {
    std::optional<WindowState> stored;
    std::vector<Monitor> monitors;
    StateFlags flags;
    std::vector<std::string> failure; // operation, text
    std::vector<std::string> journal;
    std::string error;
    WindowState record_after;
};

class RestoreWindow : public WindowStateTest, public testing::WithParamInterface<RestoreCase> { };

TEST_P(RestoreWindow, AppliesTheRecordInOrder)
{
    auto const& given = GetParam();
    // An absent record writes no file at all, which is a different start from a stored record of
    // defaults; the table has a case for each.
    if (given.stored)
        store_file(format_window_states({ { "main", *given.stored } }));
    start();
    if (!given.monitors.empty())
        shell->app().set_monitors(given.monitors);
    // Set after the start, so the failure meets the restore and not the creation of the window.
    if (!given.failure.empty())
        shell->app().fail(given.failure[0], given.failure[1]);
    // Drops the entries the start made, such as the window's creation, so the journal compared
    // below holds the restore alone.
    shell->app().clear_journal();

    auto restored = store().restore(main(), given.flags);

    EXPECT_EQ(restored ? "" : restored.error().message, given.error);
    EXPECT_EQ(shell->app().journal(), given.journal);
    EXPECT_EQ(store().record("main"), given.record_after);
}

// The previous position 7,8 differs from 100,50, so a restore that wrongly took it for a window
// that is not maximized would show in the journal.
WindowState const on_screen { 1024, 768, 100, 50, 7, 8, false, true, true, false };

// The edge cases turn on which pixels a monitor covers. At x = -800 a width of 800 reaches -800 +
// 800 = 0, the first column, so the position is applied; 799 reaches -1 and it is not. Likewise
// 2500 lies past a single 1920-wide monitor but inside a second one that starts at 1920. Without a
// record, the Visible flag stores the state from before the show, hence false; without that flag
// the field keeps its default, true.
INSTANTIATE_TEST_SUITE_P(WindowState, RestoreWindow,
    testing::Values(
        RestoreCase { "NoRecordTakesTheCurrentStateAndShows", std::nullopt, {}, StateFlags::All, {},
            { "main.show", "main.set_focus" }, "", { 800, 600, 560, 220, 0, 0, false, false, true, false } },
        RestoreCase { "AllDefaultsCountsAsNoRecord", WindowState {}, {}, StateFlags::All, {},
            { "main.show", "main.set_focus" }, "", { 800, 600, 560, 220, 0, 0, false, false, true, false } },
        RestoreCase { "NoRecordWithoutVisibleFlagStaysHidden", std::nullopt, {},
            StateFlags::Size | StateFlags::Position, {}, {}, "",
            { 800, 600, 560, 220, 0, 0, false, true, true, false } },
        RestoreCase { "NoRecordAndAFailingQuery", std::nullopt, {}, StateFlags::All,
            { "main.outer_position", "no position" }, {}, "no position", {} },
        RestoreCase { "RecordOnAMonitor", on_screen, {}, StateFlags::All, {},
            { "main.set_decorations true", "main.set_outer_position 100,50", "main.set_inner_size 1024x768",
                "main.set_fullscreen false", "main.show", "main.set_focus" },
            "", on_screen },
        RestoreCase { "OnlyTheFlagsAsked", on_screen, {}, StateFlags::Size | StateFlags::Decorations, {},
            { "main.set_decorations true", "main.set_inner_size 1024x768" }, "", on_screen },
        RestoreCase { "RecordOnADisconnectedMonitorKeepsThePosition",
            WindowState { 800, 600, 2500, 100, 0, 0, false, true, false, true }, { monitor("FAKE-1", 0, 0) },
            StateFlags::All, {},
            { "main.set_decorations false", "main.set_inner_size 800x600", "main.set_fullscreen true",
                "main.show", "main.set_focus" },
            "", { 800, 600, 2500, 100, 0, 0, false, true, false, true } },
        RestoreCase { "RecordOnTheSecondMonitor",
            WindowState { 800, 600, 2500, 100, 0, 0, false, true, true, false },
            { monitor("FAKE-1", 0, 0), monitor("FAKE-2", 1920, 0) }, StateFlags::Position, {},
            { "main.set_outer_position 2500,100" }, "",
            { 800, 600, 2500, 100, 0, 0, false, true, true, false } },
        RestoreCase { "OneCornerInsideIsEnough",
            WindowState { 800, 600, -800, 100, 0, 0, false, true, true, false }, {}, StateFlags::Position, {},
            { "main.set_outer_position -800,100" }, "",
            { 800, 600, -800, 100, 0, 0, false, true, true, false } },
        RestoreCase { "RightEdgeIsOutside",
            WindowState { 799, 600, -800, 100, 0, 0, false, true, true, false }, {}, StateFlags::Position, {},
            {}, "", { 799, 600, -800, 100, 0, 0, false, true, true, false } },
        RestoreCase { "MaximizedGoesToThePreviousPositionThenMaximizes",
            WindowState { 1024, 768, 0, 0, 200, 100, true, true, true, false }, {}, StateFlags::All, {},
            { "main.set_decorations true", "main.set_outer_position 200,100", "main.set_inner_size 1024x768",
                "main.maximize", "main.set_fullscreen false", "main.show", "main.set_focus" },
            // x and y become where the window went, so the window manager's move into the
            // maximized place keeps 200,100 as the place before maximizing.
            "", { 1024, 768, 200, 100, 200, 100, true, true, true, false } },
        RestoreCase { "HiddenRecordIsNotShown",
            WindowState { 1024, 768, 100, 50, 0, 0, false, false, true, false }, {}, StateFlags::Visible, {},
            {}, "", { 1024, 768, 100, 50, 0, 0, false, false, true, false } },
        RestoreCase { "ZeroSizeIsNotApplied", WindowState { 0, 0, 100, 50, 0, 0, false, true, true, false },
            {}, StateFlags::Size | StateFlags::Position, {}, { "main.set_outer_position 100,50" }, "",
            { 0, 0, 100, 50, 0, 0, false, true, true, false } },
        // The shell fits sizes to what it can show; the record keeps what it says.
        RestoreCase { "OnePixelIsAppliedAsRecorded",
            WindowState { 1, 1, 100, 50, 0, 0, false, true, true, false }, {}, StateFlags::Size, {},
            { "main.set_inner_size 1x1" }, "", { 1, 1, 100, 50, 0, 0, false, true, true, false } },
        RestoreCase { "TheLargestSizeIsPassedOnWhole",
            WindowState { 4294967295, 4294967295, 100, 50, 0, 0, false, true, true, false }, {},
            StateFlags::Size, {}, { "main.set_inner_size 4294967295x4294967295" }, "",
            { 4294967295, 4294967295, 100, 50, 0, 0, false, true, true, false } },
        RestoreCase { "AFailingOperationEndsTheRestore", on_screen, {}, StateFlags::All,
            { "main.set_inner_size", "Failed to resize window" },
            { "main.set_decorations true", "main.set_outer_position 100,50", "main.set_inner_size 1024x768" },
            "Failed to resize window", on_screen }),
    palvo::testing::case_name);

// Unmaximizing shows where the window was put before it was maximized: the previous position
// 200,100, not the recorded 0,0. Without that step it would come back to the wrong place.
TEST_F(WindowStateTest, RestoreLeavesTheWindowAsRecorded)
{
    store_file(format_window_states({ { "main", { 1024, 768, 0, 0, 200, 100, true, true, true, false } } }));
    start();
    ASSERT_TRUE(store().restore(main(), StateFlags::All));
    EXPECT_TRUE(main().record().maximized);
    EXPECT_TRUE(main().record().visible);
    EXPECT_TRUE(main().record().focused);
    ASSERT_TRUE(main().unmaximize());
    EXPECT_EQ(main().record().position, (PhysicalPosition { 200, 100 }));
    EXPECT_EQ(main().record().inner_size, (PhysicalSize { 1024, 768 }));
}

// What is done to a running shell with its main window shown, and the whole record expected of it
// afterwards, untouched fields included.
struct TrackCase : palvo::testing::NamedCase<TrackCase> {
    std::function<void(FakeShell&)> act;
    WindowState record;
};

class TrackWindow : public WindowStateTest, public testing::WithParamInterface<TrackCase> { };

TEST_P(TrackWindow, RecordsWhatTheUserDid)
{
    start();
    // With no file the record starts as all defaults, with zero geometry, so the numbers expected
    // later come from the action and not from the window's real 800 x 600 at 560,220.
    ASSERT_EQ(store().record("main"), WindowState {});
    ASSERT_TRUE(main().show()); // a hidden window's moves are not the user's
    GetParam().act(*shell);
    EXPECT_EQ(store().record("main"), GetParam().record);
}

// The table's lambdas live outside the fixture and cannot call its main(), so they reach the
// window through the shell they are given.
FakeWindow& main_of(FakeShell& shell)
{
    return *shell.window("main");
}

INSTANTIATE_TEST_SUITE_P(WindowState, TrackWindow,
    testing::Values(TrackCase { "MoveKeepsThePreviousPosition",
                        [](FakeShell& shell) {
                            main_of(shell).simulate_move({ 10, 20 });
                            // Each move pushes the recorded position into the previous one: the
                            // first leaves 10,20 with previous 0,0, this one 30,40 with previous
                            // 10,20.
                            main_of(shell).simulate_move({ 30, 40 });
                        },
                        { 0, 0, 30, 40, 10, 20, false, true, true, false } },
        TrackCase { "MoveWhileMinimizedIsNotRecorded",
            [](FakeShell& shell) {
                main_of(shell).simulate_move({ 10, 20 });
                ASSERT_TRUE(main_of(shell).minimize());
                // Must leave no trace: had it been recorded, x and y would be -32000 and 10,20
                // would have slid into the previous position.
                main_of(shell).simulate_move({ -32000, -32000 });
            },
            { 0, 0, 10, 20, 0, 0, false, true, true, false } },
        TrackCase { "Resize",
            [](FakeShell& shell) {
                // A resize fills in width and height alone; x and y stay 0 although the window
                // really stands at 560,220.
                main_of(shell).simulate_resize({ 1000, 700 });
            },
            { 1000, 700, 0, 0, 0, 0, false, true, true, false } },
        TrackCase { "ResizeWhileMinimizedIsNotRecorded",
            [](FakeShell& shell) {
                ASSERT_TRUE(main_of(shell).minimize());
                // The size is ignored while minimized, so the record is still all defaults.
                main_of(shell).simulate_resize({ 1000, 700 });
            },
            {} },
        TrackCase { "MaximizeKeepsThePositionBeforeAndNotItsSize",
            [](FakeShell& shell) {
                main_of(shell).simulate_move({ 100, 100 });
                // Maximizing takes the window to 0,0, which pushes 100,100 into the previous
                // position. The maximized flag stays false in the record, as moves and resizes do
                // not refresh it.
                ASSERT_TRUE(main_of(shell).maximize());
                // Arrives while the window is maximized, so width and height stay 0 and do not
                // take the maximized size as the normal one.
                main_of(shell).simulate_resize({ 1900, 1000 });
            },
            { 0, 0, 0, 0, 100, 100, false, true, true, false } },
        TrackCase { "CloseRequestRefreshesTheWholeRecord",
            [](FakeShell& shell) {
                ASSERT_TRUE(main_of(shell).show());
                main_of(shell).simulate_move({ 100, 50 });
                // Makes no move or resize, so the record learns of it at the close request.
                ASSERT_TRUE(main_of(shell).set_decorations(false));
                // Reads the window afresh: 800 x 600 gets into the record here although no resize
                // was ever reported.
                ASSERT_TRUE(shell.app().close_requested("main"));
            },
            { 800, 600, 100, 50, 0, 0, false, true, false, false } },
        TrackCase { "CloseRequestWhileMaximizedKeepsTheNormalGeometry",
            [](FakeShell& shell) {
                ASSERT_TRUE(main_of(shell).show());
                main_of(shell).simulate_move({ 100, 50 });
                ASSERT_TRUE(main_of(shell).maximize());
                // Sets the maximized flag but leaves width and height at 0, because the size the
                // window has now is not its normal one. The previous position still says 100,50,
                // where it was before.
                ASSERT_TRUE(shell.app().close_requested("main"));
            },
            { 0, 0, 0, 0, 100, 50, true, true, true, false } },
        TrackCase { "RestoreDoesNotRecordItsOwnMoves",
            [](FakeShell& shell) {
                main_of(shell).simulate_move({ 300, 200 });
                main_of(shell).simulate_resize({ 640, 480 });
                main_of(shell).simulate_move({ 10, 10 });
                // The restore puts the window at 10,10 again. If that counted as a move, the
                // previous position would turn from 300,200 into 10,10 and the user's earlier
                // place would be lost.
                ASSERT_TRUE(shell.app().state<WindowStateStore>()->restore(main_of(shell), StateFlags::All));
            },
            { 640, 480, 10, 10, 300, 200, false, true, true, false } }),
    palvo::testing::case_name);

// Whole runs of the app: start, reveal the main window (a restore), what the user
// and the window manager do, quit; the record in the file after the last run.
struct RunsCase : palvo::testing::NamedCase<RunsCase> {
    // Without a record the first run starts with no file; later runs always read what the run
    // before them saved.
    std::optional<WindowState> stored;
    int runs;
    // Runs once in every run, after the restore, so a case with two runs repeats the same events
    // on its own result.
    std::function<void(FakeWindow&)> act;
    WindowState record;
};

class WindowStateRuns : public WindowStateTest, public testing::WithParamInterface<RunsCase> { };

TEST_P(WindowStateRuns, KeepThePlaceTheUserGaveTheWindow)
{
    if (GetParam().stored)
        store_file(format_window_states({ { "main", *GetParam().stored } }));
    // Each turn is a new shell on the same folder. Repeating shows whether a record drifts from
    // run to run, which a single run could not.
    for (int run = 0; run < GetParam().runs; ++run) {
        start();
        ASSERT_TRUE(store().restore(main(), StateFlags::All));
        GetParam().act(main());
        // The exit writes the file that the next turn loads and that the final check reads.
        shell->app().exit(0);
    }
    EXPECT_EQ(parse_window_states(read_file(file())).at("main"), GetParam().record);
}

// In the first case the restore takes 560,220 from the window and the move makes it the previous
// position. What the window reports once hidden is dropped, so neither 0,0 nor 1 x 1 reaches the
// file, and visible is saved as false.
INSTANTIATE_TEST_SUITE_P(WindowState, WindowStateRuns,
    testing::Values(RunsCase { "ClosedThenQuitFromTheTray", std::nullopt, 1,
                        [](FakeWindow& window) {
                            window.simulate_move({ 300, 200 });
                            ASSERT_TRUE(window.hide()); // the close button hides the main window
                            window.simulate_move({ 0, 0 }); // what the hidden window reports
                            window.simulate_resize({ 1, 1 });
                        },
                        { 800, 600, 300, 200, 560, 220, false, false, true, false } },
        // The window manager moves the window into its maximized place after the
        // restore has put it where it was before maximizing.
        RunsCase { "MaximizedTwice", WindowState { 800, 600, 300, 200, 300, 200, true, true, true, false }, 2,
            [](FakeWindow& window) {
                window.simulate_move({ 5, 5 });
                // A second move while maximized. Pushed along like an ordinary move, 5,5 would
                // become the previous position; the record has to keep 300,200, or the next run
                // would restore the window to 5,5.
                window.simulate_move({ 0, 0 });
            },
            { 800, 600, 0, 0, 300, 200, true, true, true, false } },
        RunsCase { "MaximizedByTheUser", WindowState { 800, 600, 300, 200, 10, 10, false, true, true, false },
            1,
            [](FakeWindow& window) {
                window.simulate_move({ 400, 100 });
                ASSERT_TRUE(window.maximize());
                // The place before maximizing is 400,100, the user's last move, and this report
                // must not replace it. The size stays 800 x 600.
                window.simulate_move({ 0, 0 });
            },
            { 800, 600, 0, 0, 400, 100, true, true, true, false } }),
    palvo::testing::case_name);

// "notes" is not on the plugin's exclusion list, so it is restored without being asked; with no
// record that means show and focus. The journal also fixes the order: both windows are created
// before the restore begins.
TEST_F(WindowStateTest, RestoresNewWindowsUnlessExcluded)
{
    start({ hidden_window("main"), hidden_window("notes") });
    EXPECT_EQ(shell->app().journal(),
        (std::vector<std::string> {
            "create_window main", "create_window notes", "notes.show", "notes.set_focus" }));
    EXPECT_FALSE(main().record().visible);
    EXPECT_TRUE(shell->window("notes")->record().focused);
}

TEST_F(WindowStateTest, ExitWritesTheWholeFile)
{
    // No window has this label, so the record has to be carried from the old file into the new
    // one. The unknown key "extra" is read past and not written back.
    store_file(R"({"easy-mode":{"width":360,"height":640,"x":1500,"y":300,"prev_x":1,"prev_y":2,)"
               R"("maximized":false,"visible":false,"decorated":false,"fullscreen":false,"extra":1}})");
    start();
    ASSERT_TRUE(store().restore(main(), StateFlags::All));
    // The restore recorded the window's own 560,220, so this move makes that the previous position
    // in the file.
    main().simulate_move({ 100, -50 });
    main().simulate_resize({ 1024, 768 });
    shell->app().exit(0);

    EXPECT_EQ(read_file(file()), R"({
  "easy-mode": {
    "width": 360,
    "height": 640,
    "x": 1500,
    "y": 300,
    "prev_x": 1,
    "prev_y": 2,
    "maximized": false,
    "visible": false,
    "decorated": false,
    "fullscreen": false
  },
  "main": {
    "width": 1024,
    "height": 768,
    "x": 100,
    "y": -50,
    "prev_x": 560,
    "prev_y": 220,
    "maximized": false,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  }
})");
    struct stat info { };
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Lists the folder to show that saving leaves nothing beside the state file, such as a
    // temporary one.
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string> { ".window-state.json" }));
}

// Neither folder nor file exists beforehand. The window is never restored or moved here, so its
// size and position are read at exit and the previous position stays 0,0.
TEST_F(WindowStateTest, ExitCreatesAPrivateFolder)
{
    start();
    shell->app().exit(0);
    struct stat info { };
    ASSERT_EQ(::stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(read_file(file()), R"({
  "main": {
    "width": 800,
    "height": 600,
    "x": 560,
    "y": 220,
    "prev_x": 0,
    "prev_y": 0,
    "maximized": false,
    "visible": false,
    "decorated": true,
    "fullscreen": false
  }
})");
}

TEST_F(WindowStateTest, AFailedSaveIsIgnored)
{
    // Puts a plain file at the folder's own path, so the folder cannot be created and the save has
    // to fail. The exit status must still be 0 and the file must stay as it was.
    write_file(folder(), "a file where the folder belongs");
    start();
    shell->app().exit(0);
    EXPECT_EQ(shell->app().exit_status(), 0);
    EXPECT_EQ(read_file(folder()), "a file where the folder belongs");
}

// How much processor time the exit's save takes with this many labels of windows that are
// gone.
std::chrono::nanoseconds save_time(std::size_t labels)
{
    TempDir config_home;
    auto folder = config_home.path() / "ca.brenic.palvo";
    std::filesystem::create_directories(folder);
    std::string text = "{";
    // Labels run from w0 upwards, and each record after the first brings its own leading comma, so
    // the text is valid JSON for any count.
    for (std::size_t index = 0; index < labels; ++index)
        text += fmt::format(R"({}"w{}":{{"width":1,"height":2,"x":3,"y":4,"prev_x":5,"prev_y":6,)"
                            R"("maximized":false,"visible":true,"decorated":true,"fullscreen":false}})",
            index == 0 ? "" : ",", index);
    write_file(folder / ".window-state.json", text + "}");

    AppConfig config;
    config.identity = { "Palvo", "palvo", "1.0.0", "ca.brenic.palvo" };
    config.windows = { hidden_window("main") };
    config.plugins.push_back(std::make_unique<WindowStatePlugin>(
        StateFlags::All, std::vector<std::string> { "main", "easy-mode" }));
    FakeShell shell { std::move(config) };
    shell.app().set_environment("XDG_CONFIG_HOME", config_home.path().string());
    EXPECT_TRUE(shell.start());
    // The clock starts after the load, so only the exit is measured. Processor time leaves out
    // waiting, which would vary with the machine's other work.
    auto started = processor_time();
    shell.app().exit(0);
    auto took = processor_time() - started;

    auto saved = nlohmann::json::parse(read_file(folder / ".window-state.json"));
    EXPECT_EQ(saved.size(), labels + 1) << "every record is carried, and the main window's";
    // A spot check that contents are carried and not just labels; it needs at least eight labels.
    EXPECT_EQ(saved["w7"]["prev_y"], 6);
    return took;
}

TEST(WindowStateSave, ManyLabelsCostTheirNumberNotItsSquare)
{
    // Ten times the labels: about ten times the time when linear, a hundred when quadratic.
    auto small = std::min(save_time(10'000), save_time(10'000));
    // The smaller of two runs is the one less disturbed by other work.
    auto large = std::min(save_time(100'000), save_time(100'000));
    // The factor 40 lies between the 10 of linear cost and the 100 of quadratic cost, which leaves
    // room for noise on both sides.
    EXPECT_LT(large, small * 40) << "10,000 labels: " << std::chrono::duration<double>(small).count()
                                 << " s, 100,000: " << std::chrono::duration<double>(large).count() << " s";
}

struct LoadCase : palvo::testing::NamedCase<LoadCase> {
    std::optional<std::string> file; // none: no file at all
};

class LoadWindowStates : public WindowStateTest, public testing::WithParamInterface<LoadCase> { };

// A file that cannot be used gives no records and no failed start. It also stays byte for byte as
// it was, so merely loading does not destroy it.
TEST_P(LoadWindowStates, TreatsAnythingElseAsEmpty)
{
    if (GetParam().file)
        store_file(*GetParam().file);
    // Starts without windows, so a record in the store could only have come from the file.
    start({});
    EXPECT_TRUE(store().records().empty());
    if (GetParam().file) {
        EXPECT_EQ(read_file(file()), *GetParam().file);
    }
}

// Lacks the braces and the key "fullscreen", so a case can leave that key out, give it a wrong
// type or complete the record.
std::string const complete_record
    = R"("width":1,"height":2,"x":3,"y":4,"prev_x":5,"prev_y":6,"maximized":false,"visible":true,"decorated":true)";

// Most cases break one thing in a record that would otherwise load. 2147483648 is one more than a
// signed 32-bit integer holds. In the deep case, two objects and 127 arrays make 129 levels, one
// more than is accepted. In the large case, the spaces alone fill 16 MiB and the record comes on
// top.
INSTANTIATE_TEST_SUITE_P(WindowState, LoadWindowStates,
    testing::Values(LoadCase { "MissingFile", std::nullopt }, LoadCase { "EmptyFile", "" },
        LoadCase { "NotJson", "{\"main\": {" }, LoadCase { "AnArray", "[]" },
        LoadCase { "RecordNotAnObject", R"({"main": 5})" },
        LoadCase { "RecordMissingAKey", "{\"main\":{" + complete_record + "}}" },
        LoadCase { "OneBadRecordSpoilsAll",
            "{\"easy-mode\":{" + complete_record + ",\"fullscreen\":false},\"main\":{" + complete_record
                + ",\"fullscreen\":0}}" },
        LoadCase { "NegativeWidth",
            R"({"main":{"width":-1,"height":2,"x":3,"y":4,"prev_x":5,"prev_y":6,)"
            R"("maximized":false,"visible":true,"decorated":true,"fullscreen":false}})" },
        LoadCase { "FractionalX",
            R"({"main":{"width":1,"height":2,"x":3.5,"y":4,"prev_x":5,"prev_y":6,)"
            R"("maximized":false,"visible":true,"decorated":true,"fullscreen":false}})" },
        LoadCase { "XBeyondI32",
            R"({"main":{"width":1,"height":2,"x":2147483648,"y":4,"prev_x":5,"prev_y":6,)"
            R"("maximized":false,"visible":true,"decorated":true,"fullscreen":false}})" },
        LoadCase { "NestedTooDeep",
            "{\"main\":{" + complete_record + ",\"fullscreen\":false,\"other\":" + std::string(127, '[')
                + std::string(127, ']') + "}}" },
        LoadCase { "OneByteTooLarge",
            "{\"main\":{" + complete_record + ",\"fullscreen\":false}}"
                + std::string(16 * 1024 * 1024, ' ') },
        LoadCase {
            "AByteOrderMark", "\xEF\xBB\xBF{\"main\":{" + complete_record + ",\"fullscreen\":false}}" }),
    palvo::testing::case_name);

class UnusualWindowStateFile : public WindowStateTest,
                               public testing::WithParamInterface<palvo::testing::UnusualFile> { };

// None of these may hang or grow the build; each is an unreadable file, so no records.
TEST_P(UnusualWindowStateFile, IsReadAsEmpty)
{
    std::filesystem::create_directories(folder());
    // A record that would load from an ordinary file, so contents read by mistake would show up as
    // a record.
    auto record = "{\"main\":{" + complete_record + ",\"fullscreen\":false}}";
    if (!palvo::testing::make_unusual_file(file(), GetParam(), record))
        GTEST_SKIP() << "the system refused to make it";
    start({});
    EXPECT_TRUE(store().records().empty());
}

// The parameters are plain enum values without a case name of their own, so the test names come
// from a function here.
INSTANTIATE_TEST_SUITE_P(WindowState, UnusualWindowStateFile,
    testing::Values(palvo::testing::UnusualFile::Fifo, palvo::testing::UnusualFile::CharacterDevice,
        palvo::testing::UnusualFile::LinkToADevice, palvo::testing::UnusualFile::LinkToAFifo,
        palvo::testing::UnusualFile::Folder, palvo::testing::UnusualFile::Oversized),
    [](auto const& info) { return std::string(palvo::testing::unusual_file_name(info.param)); });

// Padding up to the size bound, or nesting up to the depth bound, still reads.
TEST_F(WindowStateTest, AFileAtTheBoundsStillReads)
{
    // With the two objects around them, 126 arrays make 128 levels, the deepest accepted; one more
    // is refused in the load cases.
    std::string nested = std::string(126, '[') + std::string(126, ']');
    std::string text = "{\"main\":{" + complete_record + ",\"fullscreen\":false,\"other\":" + nested + "}}";
    // Pads the text to exactly 16 MiB, 16,777,216 bytes, so both bounds are met in one file.
    store_file(text + std::string(16 * 1024 * 1024 - text.size(), ' '));
    start({});
    EXPECT_EQ(
        store().records(), (WindowStates { { "main", { 1, 2, 3, 4, 5, 6, false, true, true, false } } }));
}

// The unknown key "other" is skipped and does not spoil the record, unlike a missing key or one of
// the wrong type.
TEST_F(WindowStateTest, LoadsAWellFormedFile)
{
    store_file("{\"easy-mode\":{" + complete_record + ",\"fullscreen\":true,\"other\":[]}}");
    start({});
    EXPECT_EQ(
        store().records(), (WindowStates { { "easy-mode", { 1, 2, 3, 4, 5, 6, false, true, true, true } } }));
}

// The refused calls come first and the working ones last, so the checks between them can show that
// a refusal changed nothing. Answers are compared as JSON text, hence the quotes inside the
// strings.
TEST_F(WindowStateTest, PageCommands)
{
    start();
    EXPECT_EQ(shell->invoke("plugin:window-state|filename"), resolved(R"(".window-state.json")"));
    EXPECT_EQ(shell->invoke("plugin:window-state|restore_state", R"({"flags":63})"),
        rejected(
            R"("invalid args `label` for command `restore_state`: command restore_state missing required key label")"));
    EXPECT_EQ(shell->invoke("plugin:window-state|restore_state", R"({"label":"notes","flags":63})"),
        rejected(R"("window notes not found")"));
    EXPECT_EQ(shell->invoke("plugin:window-state|save_window_state", R"({"flags":1.5})"),
        rejected(
            R"("invalid args `flags` for command `save_window_state`: invalid type: floating point `1.5`, expected u32")"));
    EXPECT_EQ(shell->invoke("plugin:window-state|save_window_state", R"({"flags":"all"})"),
        rejected(
            R"("invalid args `flags` for command `save_window_state`: invalid type: string \"all\", expected u32")"));
    EXPECT_EQ(shell->invoke("plugin:window-state|save_window_state", R"({"flags":"\u0007"})"),
        rejected(
            R"("invalid args `flags` for command `save_window_state`: invalid type: string \"\\u{7}\", expected u32")"));
    // Far too long for any built-in integer type, yet the answer has to repeat all 400 digits and
    // not a rounded number.
    EXPECT_EQ(
        shell->invoke("plugin:window-state|save_window_state", R"({"flags":)" + std::string(400, '9') + "}"),
        rejected(R"("invalid args `flags` for command `save_window_state`: invalid value: integer `)"
            + std::string(400, '9') + R"(`, expected u32")"));
    // Arguments are read by name, so a list with the right values in the right order still lacks
    // its label.
    EXPECT_EQ(shell->invoke("plugin:window-state|restore_state", R"(["main",63])"),
        rejected(
            R"("invalid args `label` for command `restore_state`: command restore_state missing required key label")"));
    EXPECT_EQ(shell->invoke("plugin:window-state|unknown"),
        rejected(R"("Command plugin:window-state|unknown not found")"));
    EXPECT_FALSE(main().record().visible);
    EXPECT_EQ(shell->invoke("plugin:window-state|restore_state", R"({"label":"main","flags":63})"),
        resolved("null"));
    EXPECT_TRUE(main().record().visible);
    // Neither the refused saves nor the restore wrote the file; the save command below is what
    // creates it.
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(shell->invoke("plugin:window-state|save_window_state", R"({"flags":63})"), resolved("null"));
    EXPECT_TRUE(std::filesystem::exists(file()));
}

// Every value of the shared list that an argument does not read, as that argument: the
// answer is the wire reader's text, as for every other command. Strings are left out of the
// label and integers out of the flags.
class WindowStateArgumentRefuses : public WindowStateTest,
                                   public testing::WithParamInterface<RefusedValueCase> { };

// Besides the text of the answer, this checks that a refused call has no effect: the window stays
// hidden and no file appears.
TEST_P(WindowStateArgumentRefuses, EachValueOfAnotherKindWithItsFoundText)
{
    start();
    auto answer = shell->invoke("plugin:window-state|" + GetParam().command, GetParam().body);
    EXPECT_FALSE(answer.resolved);
    // Compares parsed values, so the way the answer escapes its characters does not matter.
    EXPECT_EQ(nlohmann::json::parse(answer.json), nlohmann::json(GetParam().rejection));
    EXPECT_FALSE(main().record().visible);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// Each row gives a case name, the command, the valid arguments sent along, the argument under
// test, the type its message names and the kinds of value left out.
INSTANTIATE_TEST_SUITE_P(WindowState, WindowStateArgumentRefuses,
    testing::ValuesIn(refused_value_cases({
        { "RestoreLabel", "restore_state", R"("flags":63)", "label", "a string", { ValueKind::Text } },
        { "RestoreFlags", "restore_state", R"("label":"main")", "flags", "u32", { ValueKind::Integer } },
        { "SaveFlags", "save_window_state", "", "flags", "u32", { ValueKind::Integer } },
    })),
    palvo::testing::case_name);

} // namespace
