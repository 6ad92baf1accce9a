#pragma once

#include "base/error.h"
#include "base/locked.h"
#include "shell/geometry.h"
#include "shell/plugin.h"
#include "shell/window_state.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::shell {

class App;
class Window;

// UI thread only for everything that touches a window; the records sit under one lock.
// Remembers each window's size, position and flags between runs: read once at the
// build, tracked while windows live, written once at exit.
class WindowStateStore : public std::enable_shared_from_this<WindowStateStore> {
public:
    // `folder` is where the file lives (the roaming application-data folder), or why it is unknown.
    WindowStateStore(
        Expected<std::filesystem::path> folder, StateFlags tracked, std::vector<std::string> not_restored);

    // Reads the file; a missing, unreadable or ill-formed one leaves the store empty.
    void load();

    // A window was just created: give it a record, follow its moves, resizes and
    // close requests, and restore it unless its label is one not restored automatically.
    void track(Window&);

    // Applies the window's record for these flags; with no record, takes the window's
    // current state as its record and shows it. The first failing operation is the error.
    Expected<void> restore(Window&, StateFlags);

    // Refreshes the records of the windows that still exist, then writes the whole file.
    Expected<void> save(App&, StateFlags);

    std::optional<WindowState> record(std::string_view label) const;
    WindowStates records() const;

private:
    void on_moved(Window&, PhysicalPosition);
    void on_resized(Window&, PhysicalSize);
    bool is_on_screen(Window const&) const;
    void refresh(Window const&, StateFlags);
    void put(std::string const& label, WindowState);
    Expected<void> apply(Window&, WindowState const&, StateFlags);

    Expected<std::filesystem::path> m_folder;
    StateFlags m_tracked;
    std::vector<std::string> m_not_restored;
    Locked<WindowStates> m_records;
    int m_restoring { 0 }; // UI thread: while above 0, moves and resizes are not recorded
    std::set<std::string, std::less<>> m_moved_while_maximized; // UI thread: labels
};

// The window-state store as a shell plugin ("window-state"). It registers the store
// as shared state (App::state<WindowStateStore>()) so that window code can restore.
class WindowStatePlugin final : public Plugin {
public:
    WindowStatePlugin(StateFlags flags, std::vector<std::string> not_restored);

    std::string_view name() const override { return "window-state"; }
    Expected<void> initialize(App&) override;
    void on_window_created(Window&) override;
    void on_exit(App&) override;
    // "save_window_state" {flags}, "restore_state" {label, flags}, "filename".
    bool handle_command(std::string_view command, Invocation&) override;

private:
    StateFlags m_flags;
    std::vector<std::string> m_not_restored;
    std::shared_ptr<WindowStateStore> m_store;
};

} // namespace palvo::shell
