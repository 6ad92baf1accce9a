#pragma once

#include "base/locked.h"
#include "shell/app.h"
#include "shell/fake/fake_desktop.h"
#include "shell/fake/fake_tray.h"
#include "shell/fake/fake_window.h"
#include "shell/fake/ui_queue.h"
#include "shell/plugin.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace palvo::shell::fake {

struct EmittedEvent {
    std::string event;
    std::string payload_json;
    bool operator==(EmittedEvent const&) const = default;
};

// An event sent to the pages of one window only.
struct TargetedEvent {
    std::string window;
    EmittedEvent event;
    bool operator==(TargetedEvent const&) const = default;
};

// The fake application handle. The thread that built it is its UI thread;
// posting, events, the journal and the switches synchronise themselves.
//
// Journal entries: "create_window <label>", "create_tray <id>", "emit <event> <payload>",
// "emit_to <label> <event> <payload>", "exit <status>",
// "<label>.<operation>[ <arguments>]" for window requests ("main.show",
// "main.set_outer_position 10,20", "main.set_inner_size 800x600", "main.set_decorations false",
// "main.set_background_color #0a0a0a").
// Failure switches, by operation: "create_window" or "create_window <label>", "create_tray"
// or "create_tray <id>", "emit" or
// "emit <event>", "<label>.<operation>" for window requests and queries ("main.is_visible").
class FakeApp final : public App {
public:
    FakeApp(AppIdentity, std::vector<std::unique_ptr<Plugin>>);
    ~FakeApp() override;

    AppIdentity const& identity() const override { return m_identity; }
    void post_to_ui_thread(UiTask) override;
    bool is_ui_thread() const override;
    Window* window(std::string_view label) override;
    std::vector<Window*> windows() override;
    // Builds the window from its definition and tells every plugin about it.
    Expected<Window*> create_window(WindowDefinition const&) override;
    // Keeps the icon as a record; a second icon with the same identifier is refused.
    Expected<void> create_tray(TrayDefinition) override;
    // Once an icon exists: as set_tray_host says, a host by default.
    bool has_tray_host() const override;
    // Runs every plugin's on_exit (once) and records the status; off the UI thread it is posted.
    void exit(int status) override;
    // Journaled as "set_window_subclass <id>"; refused while the switch "set_window_subclass"
    // is set or no fake window has the handle.
    bool set_window_subclass(NativeHandle, std::uint64_t id, SubclassProc) override;
    bool remove_window_subclass(NativeHandle, std::uint64_t id) override;
    // The system: a message to one window's hooks, or to every window's (display and
    // setting changes go to every top-level window). Closing a window sends its destruction.
    void send_window_message(NativeHandle, std::uint32_t message);
    void broadcast_window_message(std::uint32_t message);
    // The loop has ended: the shared poster refuses from now on.
    void end_loop() { end_ui_posts(); }

    Desktop& desktop() override { return m_desktop; }
    FakeDesktop& fake_desktop() { return m_desktop; }

    std::vector<Plugin*> plugins() const;
    FakeWindow* fake_window(std::string_view label);
    FakeWindow* fake_window_by_handle(NativeHandle);
    // The tray icon with this identifier; nullptr until the program created it.
    FakeTray const* tray(std::string_view id = "main") const;
    // Whether a tray host is there to show the icons (a desktop without one: false).
    void set_tray_host(bool present) { m_tray_host = present; }
    // As set_desktop_prefers_dark says, false by default.
    bool desktop_prefers_dark() const override { return m_prefers_dark; }
    void set_desktop_prefers_dark(bool dark) { m_prefers_dark = dark; }
    // A close request on the window: runs its handlers and closes it unless one prevented it.
    // True when the window was closed.
    bool close_requested(std::string_view label);

    // The UI thread's loop, pumped by the test.
    std::size_t run_pending();
    // Pumps until done() holds, waiting for posts from other threads at most `limit`.
    bool run_until(
        std::function<bool()> const& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

    void set_environment(std::string name, std::string value);

    // Default: one 1920 x 1080 monitor "FAKE-1" at (0, 0), work area 1920 x 1040, scale 1,
    // the primary one. Setting the monitors makes the first one primary.
    void set_monitors(std::vector<Monitor>);
    std::vector<Monitor> monitors() const;
    // The primary monitor by its index in the list; none (or an index past the end) names none.
    void set_primary_monitor(std::optional<std::size_t> index);
    std::optional<Monitor> primary_monitor() const;

    // Where the pointer is, in logical screen pixels as GDK reports it (default 0, 0).
    void set_pointer(std::int32_t x, std::int32_t y) { m_pointer = { x, y }; }
    std::pair<std::int32_t, std::int32_t> pointer() const { return m_pointer; }

    // The operation fails with this text until healed.
    void fail(std::string operation, std::string text);
    void heal(std::string const& operation);

    std::vector<std::string> journal() const;
    void clear_journal();
    // The broadcasts, in order.
    std::vector<EmittedEvent> emitted() const;
    void clear_emitted();
    // The events sent to one window's pages, in order.
    std::vector<TargetedEvent> emitted_to_windows() const;
    // Called with every event as it goes out (what a page would see at that moment).
    void on_emit(std::function<void(EmittedEvent const&)>);
    std::optional<int> exit_status() const;

    // For the fake windows: journal the entry, then answer the first failure switch set.
    Expected<void> record_call(std::string entry, std::initializer_list<std::string_view> switches);
    Expected<void> check_switches(std::initializer_list<std::string_view> switches) const;
    // Gives the focus to this window and takes it from every other.
    void move_focus_to(FakeWindow&);

protected:
    Expected<void> emit_impl(std::string_view event, std::string payload_json) override;
    Expected<void> emit_to_impl(
        std::string_view label, std::string_view event, std::string payload_json) override;
    std::optional<std::string> environment_variable(char const* name) const override;

private:
    AppIdentity m_identity;
    std::thread::id m_ui_thread;
    UiQueue m_queue;
    Locked<std::map<std::string, std::string>> m_environment;
    Locked<std::vector<Monitor>> m_monitors;
    Locked<std::optional<std::size_t>> m_primary { std::size_t { 0 } };
    Locked<std::map<std::string, std::string, std::less<>>> m_failures;
    Locked<std::vector<std::string>> m_journal;
    Locked<std::vector<EmittedEvent>> m_emitted;
    Locked<std::vector<TargetedEvent>> m_emitted_to_windows;
    std::function<void(EmittedEvent const&)> m_on_emit;
    std::pair<std::int32_t, std::int32_t> m_pointer { 0, 0 };
    std::optional<int> m_exit_status;
    FakeDesktop m_desktop { *this };
    std::vector<std::unique_ptr<FakeWindow>> m_windows;
    std::vector<std::unique_ptr<FakeTray>> m_trays;
    WindowSubclasses m_subclasses;
    bool m_tray_host { true };
    bool m_prefers_dark { false };
    // Last, so that plugins (and the threads they own) end before the windows and the queue.
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

} // namespace palvo::shell::fake
