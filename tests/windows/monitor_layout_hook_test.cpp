/*
 * Tests the hook that reacts to display and setting changes on the main window, and the timed
 * recovery it sets off. The first fixture hands the hook ports that count thread starts and never
 * run the schedule, so it covers messages, failures and the life of the callback. The second calls
 * the schedule directly with sleeps and posts written to a list, then runs the whole path with a
 * real thread on a stepped clock. In those threaded tests the test thread drives both the clock
 * and the event loop, so it has to wait for the recovery thread to fall asleep before it moves
 * time on.
 */
#include "shell/window_subclass.h"
#include "support/case_name.h"
#include "support/poll_until.h"
#include "support/stepped_clock.h"
#include "windows/easy_mode_fixture.h"
#include "windows/monitor_layout_hook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using palvo::Error;
using palvo::Expected;
using palvo::log::Level;
using palvo::testing::EasyModeTest;
using palvo::testing::LogRecord;
using palvo::testing::SteppedClock;
using palvo::windows::install_monitor_layout_hook;
using palvo::windows::MonitorLayoutRecoveryPorts;
using palvo::windows::schedule_monitor_layout_recovery;

// The tests compare whole records with this, so the level, the target and the fixed prefix are
// checked along with the error text that is appended.
LogRecord schedule_failure(std::string const& text)
{
    return { Level::Warn, "palvo_lib::windows",
        "Failed to schedule Easy mode monitor layout recovery: " + text };
}

// Counts its own destruction: it rides in the hook's callback.
struct Witness {
    explicit Witness(std::shared_ptr<int> count)
        : destroyed(std::move(count))
    { }
    // With copying deleted there is no implicit move either, so one construction leads to exactly
    // one increment.
    Witness(Witness const&) = delete;
    ~Witness() { ++*destroyed; }
    // Shared with the fixture, so the count can still be read after the witness is gone.
    std::shared_ptr<int> destroyed;
};

// The hook on the main window with ports that record instead of starting threads.
class MonitorLayoutHook : public EasyModeTest {
protected:
    // The witness is captured by the start_thread callback, and copies of that callback share it.
    // The count therefore reaches 1 only when the last copy has been destroyed, and the fixture
    // keeps no copy of its own.
    MonitorLayoutRecoveryPorts recording_ports()
    {
        auto witness = std::make_shared<Witness>(witness_destroyed);
        return MonitorLayoutRecoveryPorts {
            .start_thread = [this, witness](std::function<void()>) -> Expected<void> {
                // Counted before the outcome is chosen, so a refused start counts as well. The
                // function passed in is dropped, so no recovery runs from here.
                ++starts;
                // Read at the time of the call, so a test can set or clear the failure after the
                // hook is installed.
                return thread_failure ? Expected<void> { std::unexpected(Error { *thread_failure }) }
                                      : Expected<void> {};
            },
            .sleep = [](std::chrono::milliseconds) {},
            .post = [](palvo::shell::UiTask) -> Expected<void> { return {}; },
            .recover = [] {},
        };
    }

    Expected<void> install()
    {
        return install_monitor_layout_hook(app(), *shell->window("main"), recording_ports());
    }
    palvo::shell::NativeHandle main_handle() { return shell->window("main")->handle(); }

    int starts { 0 };
    std::optional<std::string> thread_failure;
    std::shared_ptr<int> witness_destroyed { std::make_shared<int>(0) };
};

// The message numbers in the cases are literals rather than the shell's constants, so these cases
// do not follow a change to those constants.
struct MessageCase : palvo::testing::NamedCase<MessageCase> {
    std::uint32_t message;
    int starts;
};

class MonitorLayoutMessages : public MonitorLayoutHook, public testing::WithParamInterface<MessageCase> { };

TEST_P(MonitorLayoutMessages, StartOneRecoveryThreadPerChange)
{
    ASSERT_TRUE(install());

    app().send_window_message(main_handle(), GetParam().message);

    EXPECT_EQ(starts, GetParam().starts);
    // Still 0 after a message: the hook keeps its callback for later changes instead of being used
    // up by the first.
    EXPECT_EQ(*witness_destroyed, 0);
}

INSTANTIATE_TEST_SUITE_P(MonitorLayoutHook, MonitorLayoutMessages,
    testing::Values(MessageCase { "DisplayChange", 0x007E, 1 }, MessageCase { "SettingChange", 0x001A, 1 },
        MessageCase { "AnotherMessage", 0x0005, 0 }),
    palvo::testing::case_name);

TEST_F(MonitorLayoutHook, EveryBroadcastChangeStartsItsOwnThread)
{
    ASSERT_TRUE(install());
    app().clear_journal();

    // The first message is repeated as the third, so merging equal or closely spaced changes would
    // give fewer than 3 starts.
    app().broadcast_window_message(palvo::shell::display_change_message);
    app().broadcast_window_message(palvo::shell::setting_change_message);
    app().broadcast_window_message(palvo::shell::display_change_message);

    EXPECT_EQ(starts, 3);
}

TEST_F(MonitorLayoutHook, TheMainWindowsDestructionReleasesTheHookAndItsRecord)
{
    ASSERT_TRUE(install());

    ASSERT_TRUE(app().close_requested("main"));

    // Checked before the broadcast: the callback is already gone by then, and the broadcast
    // confirms that no start comes through another path.
    EXPECT_EQ(*witness_destroyed, 1);
    app().broadcast_window_message(palvo::shell::display_change_message);
    EXPECT_EQ(starts, 0);
}

TEST_F(MonitorLayoutHook, ARefusedHookIsTheRegistrationFailureAndReleasesTheRecord)
{
    app().fail("set_window_subclass", "no hooks here");

    auto installed = install();

    ASSERT_FALSE(installed);
    // The hook replaces the shell's own text ("no hooks here") with a fixed message. An unreadable
    // handle, in the next test, keeps the shell's text instead.
    EXPECT_EQ(installed.error().message, "failed to register monitor layout change handler");
    EXPECT_EQ(*witness_destroyed, 1);
}

TEST_F(MonitorLayoutHook, AnUnreadableHandleIsTheShellsText)
{
    app().fail("main.native_handle", "the window has no X11 window");

    auto installed = install();

    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().message, "the window has no X11 window");
}

TEST_F(MonitorLayoutHook, AThreadThatCannotStartIsLoggedAndTheNextChangeTriesAgain)
{
    ASSERT_TRUE(install());
    thread_failure = "Resource temporarily unavailable";

    app().send_window_message(main_handle(), palvo::shell::display_change_message);
    // Clearing the failure lets the second change succeed. That gives 2 attempts but a single
    // warning, and shows that a failed start leaves the hook in place.
    thread_failure.reset();
    app().send_window_message(main_handle(), palvo::shell::display_change_message);

    EXPECT_EQ(starts, 2);
    EXPECT_EQ(warnings(), std::vector<LogRecord> { schedule_failure("Resource temporarily unavailable") });
}

// The schedule itself, with its sleeps and posts recorded on this thread.
class MonitorLayoutSchedule : public EasyModeTest {
protected:
    // The post port runs its task at once on the calling thread, so a recovery is counted before
    // the schedule goes on to its next sleep. The start_thread port stays empty because these
    // tests call the schedule directly.
    MonitorLayoutRecoveryPorts ports()
    {
        return MonitorLayoutRecoveryPorts {
            .start_thread = {},
            .sleep
            = [this](
                  std::chrono::milliseconds wait) { steps.push_back(fmt::format("sleep {}", wait.count())); },
            .post = [this](palvo::shell::UiTask task) -> Expected<void> {
                // Numbers posts from 1 and includes refused ones, so refused_post = 2 picks the
                // second attempt. An empty refused_post equals no number, and then nothing is
                // refused.
                auto attempt = ++posts;
                if (refused_post == attempt) {
                    // The task is dropped without being run, which is why a refused post adds no
                    // recovery.
                    steps.push_back("refused");
                    return std::unexpected(Error { "the event loop has ended" });
                }
                steps.push_back("post");
                task();
                return {};
            },
            .recover = [this] { ++recoveries; },
        };
    }

    // The production ports, but sleeping on `clock`.
    MonitorLayoutRecoveryPorts real_ports(SteppedClock& clock)
    {
        auto ports = palvo::windows::monitor_layout_recovery_ports(app());
        ports.sleep = [&clock](std::chrono::milliseconds wait) { clock.sleep_for(wait); };
        return ports;
    }

    // The schedule's warnings only (a fallback of the attachment warns too).
    std::vector<LogRecord> schedule_warnings() const
    {
        auto records = warnings();
        std::erase_if(
            records, [](auto const& record) { return !record.message.starts_with("Failed to schedule"); });
        return records;
    }

    std::vector<std::string> steps;
    int posts { 0 };
    int recoveries { 0 };
    std::optional<int> refused_post;
};

TEST_F(MonitorLayoutSchedule, PostsThreeRecoveriesAfterNoWaitThen250ThenAFurther1000Ms)
{
    schedule_monitor_layout_recovery(ports());

    // The waits are gaps between posts, not times since the change: 0, then 250, then 250 + 1000 =
    // 1250 ms. No sleep follows the last post.
    EXPECT_EQ(steps, (std::vector<std::string> { "post", "sleep 250", "post", "sleep 1000", "post" }));
    EXPECT_EQ(recoveries, 3);
    EXPECT_TRUE(schedule_warnings().empty());
}

TEST_F(MonitorLayoutSchedule, ARefusedPostIsLoggedAndTheNextStillGoes)
{
    refused_post = 2;

    schedule_monitor_layout_recovery(ports());

    // The refusal takes the place of the second post and leaves the waits as they were, so the
    // third post keeps its time.
    EXPECT_EQ(steps, (std::vector<std::string> { "post", "sleep 250", "refused", "sleep 1000", "post" }));
    EXPECT_EQ(recoveries, 2);
    EXPECT_EQ(schedule_warnings(), std::vector<LogRecord> { schedule_failure("the event loop has ended") });
}

// A real thread and the shell's own poster, the thread sleeping on a stepped clock: the
// three recoveries of one display change come at 0, 250 and 1250 ms after it, and none
// before its time (the thread has seen the step just short of it and sleeps on).
TEST_F(MonitorLayoutSchedule, ARealThreadRecoversThreeTimesOnTheSchedule)
{
    easy();
    SteppedClock clock;
    ASSERT_TRUE(install_monitor_layout_hook(app(), *shell->window("main"), real_ports(clock)));
    app().clear_emitted();
    std::size_t announced = 0;
    // Counts the snapshot events as the sign that a recovery has run on the event loop.
    app().on_emit([&](auto const& event) {
        if (event.event == "palvo/easy-mode/controller-snapshot")
            ++announced;
    });
    auto changed = clock.now();

    app().broadcast_window_message(palvo::shell::display_change_message);
    // The first recovery has no wait before it, so it arrives without the clock being moved.
    ASSERT_TRUE(app().run_until([&] { return announced == 1; }, 10s));
    // Each pair holds the time since the change and the total number of announcements expected
    // once that time is reached.
    for (auto [due, recoveries] : { std::pair { 250ms, 2u }, std::pair { 1250ms, 3u } }) {
        // The thread must be asleep before time moves. If the clock went to 249 ms first, a 250 ms
        // sleep begun then would end at 499 ms and the checks below would miss it.
        ASSERT_TRUE(clock.wait_for_sleeper(changed + due));
        // Stops 1 ms short of the due time: 250 - 1 - 0 = 249 ms in the first round, and 1250 - 1
        // - 250 = 999 ms in the second.
        clock.advance(changed + due - 1ms - clock.now());
        ASSERT_TRUE(clock.wait_for_sleeper(changed + due));
        // Runs whatever has been posted, so a recovery that came too early would show up in the
        // count below.
        app().run_pending();
        EXPECT_EQ(announced, recoveries - 1) << "before " << due.count() << " ms";

        clock.advance(1ms);
        ASSERT_TRUE(app().run_until([&] { return announced == recoveries; }, 10s)) << due.count() << " ms";
    }
}

// Quit while a recovery thread sleeps: its later posts are refused and logged, and
// nothing runs against the ended application.
TEST_F(MonitorLayoutSchedule, PostsAfterTheLoopHasEndedAreRefusedAndLogged)
{
    easy();
    SteppedClock clock;
    ASSERT_TRUE(install_monitor_layout_hook(app(), *shell->window("main"), real_ports(clock)));
    app().clear_emitted();
    auto changed = clock.now();

    app().broadcast_window_message(palvo::shell::display_change_message);
    // The first recovery has to be through before the loop ends. Otherwise its post could be
    // refused too, giving three warnings instead of two.
    ASSERT_TRUE(app().run_until([&] { return app().emitted().size() == 1; }, 10s));
    ASSERT_TRUE(clock.wait_for_sleeper(changed + 250ms));
    app().end_loop();
    clock.advance(250ms);
    // The thread reaches its second sleep only after the post at 250 ms has been dealt with, so
    // this also shows that the first refusal did not end the schedule.
    ASSERT_TRUE(clock.wait_for_sleeper(changed + 1250ms));
    clock.advance(1000ms);
    // The last warning is logged on the recovery thread, so the test has to wait for it. The
    // result is ignored because the comparison below reports a shortfall with its details.
    palvo::testing::poll_until([&] { return schedule_warnings().size() >= 2; });
    // Gives a task that was queued despite the ended loop a chance to run; the count of one event
    // below would then be exceeded.
    app().run_pending();

    EXPECT_EQ(schedule_warnings(),
        (std::vector<LogRecord> {
            schedule_failure("the event loop has ended"), schedule_failure("the event loop has ended") }));
    EXPECT_EQ(app().emitted().size(), 1u);
}

} // namespace
