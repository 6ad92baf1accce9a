// The window-state store: a record per window label, kept current from window
// events and applied on request. Tracking rules: a move is recorded (old x/y into
// prev_x/prev_y) unless a restore runs or the window is minimized or hidden; a
// resize unless a restore runs or the window is minimized, maximized or hidden; a
// close request refreshes the whole record, as the save at exit does. A hidden
// window's place is what it last was on screen: what GTK reports for it is not.
// Maximized windows: prev_x/prev_y keep the place before maximizing. Only the
// first move of a maximized window shifts x/y into them (the window manager's
// move into its maximized place); later moves while maximized change x/y alone.
// A restore that maximizes puts the window at prev_x/prev_y first, so that place
// is x/y again when the window manager's move arrives after the restore.
#include "shell/window_state_store.h"

#include "base/atomic_file.h"
#include "base/file_reading.h"
#include "base/log.h"
#include "base/private_folder.h"
#include "base/try.h"
#include "shell/app.h"
#include "shell/log_target.h"
#include "shell/window.h"

#include <algorithm>
#include <array>

namespace palvo::shell {

namespace {

// Counts a restore in progress for as long as it lives.
class RestoreScope {
public:
    explicit RestoreScope(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    RestoreScope(RestoreScope const&) = delete;
    RestoreScope& operator=(RestoreScope const&) = delete;
    ~RestoreScope() { --m_count; }

private:
    int& m_count;
};

bool on_some_monitor(WindowState const& record, std::vector<Monitor> const& monitors)
{
    std::int64_t left = record.x;
    std::int64_t top = record.y;
    std::int64_t right = left + record.width;
    std::int64_t bottom = top + record.height;
    std::array<std::pair<std::int64_t, std::int64_t>, 4> corners { { { left, top }, { right, top },
        { left, bottom }, { right, bottom } } };
    return std::ranges::any_of(monitors, [&](Monitor const& monitor) {
        return std::ranges::any_of(corners,
            [&](auto const& corner) { return contains(monitor.bounds, corner.first, corner.second); });
    });
}

// The window's current state for these flags; the other fields keep their defaults.
Expected<WindowState> taken_from(Window const& window, StateFlags flags)
{
    WindowState taken;
    if (has_flag(flags, StateFlags::Size)) {
        auto size = TRY(window.inner_size());
        taken.width = size.width;
        taken.height = size.height;
    }
    if (has_flag(flags, StateFlags::Position)) {
        auto position = TRY(window.outer_position());
        taken.x = position.x;
        taken.y = position.y;
    }
    if (has_flag(flags, StateFlags::Maximized))
        taken.maximized = TRY(window.is_maximized());
    if (has_flag(flags, StateFlags::Visible))
        taken.visible = TRY(window.is_visible());
    if (has_flag(flags, StateFlags::Decorations))
        taken.decorated = TRY(window.is_decorated());
    if (has_flag(flags, StateFlags::Fullscreen))
        taken.fullscreen = TRY(window.is_fullscreen());
    return taken;
}

} // namespace

WindowStateStore::WindowStateStore(
    Expected<std::filesystem::path> folder, StateFlags tracked, std::vector<std::string> not_restored)
    : m_folder(std::move(folder))
    , m_tracked(tracked)
    , m_not_restored(std::move(not_restored))
{ }

void WindowStateStore::load()
{
    if (!m_folder)
        return;
    // Anything but a regular file within the size bound is unreadable: the store stays empty.
    auto text = read_regular_file(*m_folder / window_state_file_name);
    if (!text || !*text)
        return;
    auto states = parse_window_states(**text);
    m_records.with_lock([&](WindowStates& records) { records = std::move(states); });
}

void WindowStateStore::track(Window& window)
{
    m_records.with_lock([&](WindowStates& records) { records.try_emplace(window.label()); });
    window.add_event_handler([self = shared_from_this(), &window](WindowEvent const& event) {
        switch (event.kind) {
        case WindowEventKind::Moved:
            self->on_moved(window, event.position);
            break;
        case WindowEventKind::Resized:
            self->on_resized(window, event.size);
            break;
        case WindowEventKind::CloseRequested:
            self->refresh(window, StateFlags::All);
            break;
        default:
            break;
        }
    });
    if (std::ranges::find(m_not_restored, window.label()) != m_not_restored.end())
        return;
    if (auto restored = restore(window, m_tracked); !restored)
        log::warn(log_target, "Failed to restore the state of window {}: {}", window.label(),
            restored.error().message);
}

Expected<void> WindowStateStore::restore(Window& window, StateFlags flags)
{
    RestoreScope scope { m_restoring };
    auto found = record(window.label());
    if (found && !found->is_default())
        return apply(window, *found, flags);
    put(window.label(), TRY(taken_from(window, flags)));
    if (has_flag(flags, StateFlags::Visible)) {
        TRY(window.show());
        TRY(window.set_focus());
    }
    return {};
}

Expected<void> WindowStateStore::apply(Window& window, WindowState const& record, StateFlags flags)
{
    if (has_flag(flags, StateFlags::Decorations))
        TRY(window.set_decorations(record.decorated));
    if (has_flag(flags, StateFlags::Position)) {
        if (on_some_monitor(record, TRY(window.available_monitors()))) {
            auto position = record.maximized ? PhysicalPosition { record.prev_x, record.prev_y }
                                             : PhysicalPosition { record.x, record.y };
            TRY(window.set_outer_position(position));
            auto placed = record;
            placed.x = position.x;
            placed.y = position.y;
            put(window.label(), placed);
            m_moved_while_maximized.erase(window.label());
        }
    }
    // A zero size is no size: it comes from a record that never saw the window's size.
    if (has_flag(flags, StateFlags::Size) && record.width > 0 && record.height > 0)
        TRY(window.set_inner_size({ record.width, record.height }));
    if (has_flag(flags, StateFlags::Maximized) && record.maximized)
        TRY(window.maximize());
    if (has_flag(flags, StateFlags::Fullscreen))
        TRY(window.set_fullscreen(record.fullscreen));
    if (has_flag(flags, StateFlags::Visible) && record.visible) {
        TRY(window.show());
        TRY(window.set_focus());
    }
    return {};
}

Expected<void> WindowStateStore::save(App& app, StateFlags flags)
{
    for (auto const& [label, ignored] : records())
        if (auto* window = app.window(label))
            refresh(*window, flags);
    if (!m_folder)
        return std::unexpected(m_folder.error());
    TRY(create_private_folders(*m_folder));
    return write_file_atomically(*m_folder / window_state_file_name, format_window_states(records()));
}

std::optional<WindowState> WindowStateStore::record(std::string_view label) const
{
    return m_records.with_lock([&](WindowStates const& records) -> std::optional<WindowState> {
        auto found = records.find(label);
        if (found == records.end())
            return std::nullopt;
        return found->second;
    });
}

WindowStates WindowStateStore::records() const
{
    return m_records.with_lock([](WindowStates const& records) { return records; });
}

bool WindowStateStore::is_on_screen(Window const& window) const
{
    return m_restoring == 0 && window.is_visible().value_or(false) && !window.is_minimized().value_or(true);
}

void WindowStateStore::on_moved(Window& window, PhysicalPosition position)
{
    if (!has_flag(m_tracked, StateFlags::Position) || !is_on_screen(window))
        return;
    auto maximized = window.is_maximized().value_or(false);
    auto state = record(window.label()).value_or(WindowState {});
    if (!maximized || !m_moved_while_maximized.contains(window.label())) {
        state.prev_x = state.x;
        state.prev_y = state.y;
    }
    state.x = position.x;
    state.y = position.y;
    put(window.label(), state);
    if (maximized)
        m_moved_while_maximized.insert(window.label());
    else
        m_moved_while_maximized.erase(window.label());
}

void WindowStateStore::on_resized(Window& window, PhysicalSize size)
{
    if (!has_flag(m_tracked, StateFlags::Size) || !is_on_screen(window)
        || window.is_maximized().value_or(true))
        return;
    auto state = record(window.label()).value_or(WindowState {});
    state.width = size.width;
    state.height = size.height;
    put(window.label(), state);
}

void WindowStateStore::refresh(Window const& window, StateFlags flags)
{
    auto state = record(window.label()).value_or(WindowState {});
    auto maximized = window.is_maximized();
    auto minimized = window.is_minimized();
    auto visible = window.is_visible();
    if (has_flag(flags, StateFlags::Maximized) && maximized)
        state.maximized = *maximized;
    if (has_flag(flags, StateFlags::Visible) && visible)
        state.visible = *visible;
    if (auto decorated = window.is_decorated(); has_flag(flags, StateFlags::Decorations) && decorated)
        state.decorated = *decorated;
    if (auto fullscreen = window.is_fullscreen(); has_flag(flags, StateFlags::Fullscreen) && fullscreen)
        state.fullscreen = *fullscreen;
    // A hidden window keeps the place it last had on screen; one never placed takes what it has.
    bool placed = state.width > 0 && state.height > 0;
    if (maximized && !*maximized && minimized && !*minimized && visible && (*visible || !placed)) {
        if (auto size = window.inner_size();
            has_flag(flags, StateFlags::Size) && size && size->width > 0 && size->height > 0) {
            state.width = size->width;
            state.height = size->height;
        }
        if (auto position = window.outer_position(); has_flag(flags, StateFlags::Position) && position) {
            state.x = position->x;
            state.y = position->y;
        }
    }
    put(window.label(), state);
}

void WindowStateStore::put(std::string const& label, WindowState state)
{
    m_records.with_lock([&](WindowStates& records) { records.insert_or_assign(label, state); });
}

} // namespace palvo::shell
