// The easy-mode commands: ensure the window, run one controller operation on a fresh
// controller, then (for a change of the placement) announce the snapshot and the
// settings, in this order. UI thread only; the dispatcher runs them synchronously.
#include "windows/easy_mode_commands.h"

#include "base/log.h"
#include "base/try.h"
#include "events/event_names.h"
#include "settings/settings_changed_event.h"
#include "settings/settings_commands.h"
#include "settings/settings_service.h"
#include "shell/app.h"
#include "windows/easy_mode_controller.h"
#include "windows/easy_mode_json.h"
#include "windows/easy_mode_window.h"
#include "windows/log_target.h"

namespace palvo::windows {

namespace {

// The snapshot event of the commands warns under the application's own target.
constexpr std::string_view snapshot_log_target = "palvo_lib";

// The pointer is borrowed from the app's shared state; a missing service becomes an error, so
// callers may dereference a successful result without a null check.
Expected<SettingsService*> shared_settings(shell::App& app)
{
    if (auto* service = app.state<SettingsService>())
        return service;
    return std::unexpected(Error { "the settings service is not registered" });
}

// Runs the operation on a controller over the easy-mode window.
template<typename Operation>
auto on_controller(shell::App& app, SettingsService& service, Operation&& operation)
    -> decltype(operation(std::declval<EasyModeController&>()))
{
    auto* window = TRY(ensure_easy_mode_window(app));
    // The controller lives only for this call, so an operation must return values, not references
    // into it. What has to outlast it goes through the settings or the remembered attachment
    // outcome.
    EasyModeController controller(app, *window, service);
    return operation(controller);
}

// The same with the settings service taken from the shared state.
template<typename Operation>
auto on_controller(shell::App& app, Operation&& operation)
    -> decltype(operation(std::declval<EasyModeController&>()))
{
    // Taken before the window is ensured, so a missing service ends the command without touching
    // the window.
    auto* service = TRY(shared_settings(app));
    return on_controller(app, *service, std::forward<Operation>(operation));
}

// After a change of the placement: the snapshot event (a failure logged), then the
// settings event; a failed settings reload is the answer, though the change stays.
Expected<EasyModeControllerSnapshot> announce_change(
    shell::App& app, SettingsService& service, Expected<EasyModeControllerSnapshot> changed)
{
    // The operation has already run as the caller's argument; if it failed, its error leaves here
    // and neither event is sent.
    auto snapshot = TRY(std::move(changed));
    emit_easy_mode_snapshot(app, snapshot);
    TRY(emit_current_settings(app, service));
    return snapshot;
}

} // namespace

Expected<void> show_easy_mode_window(shell::App& app)
{
    auto* window = TRY(ensure_easy_mode_window(app));
    auto* service = TRY(shared_settings(app));
    // Applies the configured mode, places the window and saves the settlement, all before the
    // window is made visible below.
    auto snapshot = TRY(EasyModeController(app, *window, *service).show());
    // The key is empty only when no monitor was listed: with one, the controller falls back to a
    // settlement at (0, 0). The mode has been applied by then, but nothing was placed or saved.
    if (!snapshot.active_monitor_key)
        return emit_easy_mode_snapshot_or_error(app, snapshot);
    TRY(window->show());
    // Updates the snapshot in place, so the event below reports this second application of the
    // mode. A failure here leaves the window shown and the snapshot unannounced.
    TRY(reapply_easy_mode_placement(app, snapshot));
    return emit_easy_mode_snapshot_or_error(app, snapshot);
}

Expected<EasyModeControllerSnapshot> get_easy_mode_snapshot(shell::App& app)
{
    return on_controller(app, [](EasyModeController& controller) { return controller.snapshot(); });
}

Expected<EasyModeControllerSnapshot> set_easy_mode_visibility_mode(
    shell::App& app, EasyModeVisibilityMode mode, SettingsService& service)
{
    // After a fallback the requested mode is still saved as the configured one; only the
    // snapshot's effective mode differs.
    return announce_change(app, service, on_controller(app, service, [&](EasyModeController& controller) {
        return controller.set_visibility_mode(mode);
    }));
}

Expected<EasyModePhysicalPoint> begin_easy_mode_drag(shell::App& app, EasyModePhysicalPoint cursor)
{
    // The result is the cursor minus the window's top-left corner: cursor (500, 300) over a window
    // at (460, 280) gives (40, 20). The later drag calls expect it as their offset.
    return on_controller(app, [&](EasyModeController& controller) { return controller.begin_drag(cursor); });
}

Expected<EasyModeControllerSnapshot> move_easy_mode_window_for_drag(
    shell::App& app, EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset)
{
    // The cursor picks the monitor, and cursor minus offset is the position to snap: (700, 350)
    // with (40, 20) gives (660, 330). Nothing is saved or announced until a settle call.
    return on_controller(
        app, [&](EasyModeController& controller) { return controller.move_for_drag(cursor, offset); });
}

Expected<EasyModeControllerSnapshot> settle_easy_mode_window(
    shell::App& app, EasyModePhysicalPoint window_position, SettingsService& service)
{
    // Here the window position itself picks the monitor, so a corner lying on none is an error.
    return announce_change(app, service, on_controller(app, service, [&](EasyModeController& controller) {
        return controller.settle(window_position);
    }));
}

Expected<EasyModeControllerSnapshot> settle_easy_mode_window_for_drag(
    shell::App& app, EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset, SettingsService& service)
{
    // With cursor (10, 300) and offset (40, 20) the position is (-30, 280); a monitor starting at
    // x = 0 is still found, because the cursor is looked up.
    return announce_change(app, service, on_controller(app, service, [&](EasyModeController& controller) {
        return controller.settle_for_drag(cursor, offset);
    }));
}

Expected<EasyModeControllerSnapshot> collapse_easy_mode_window(shell::App& app, SettingsService& service)
{
    // Works from the remembered settlement, not the window's current position, so an unsettled
    // drag is ignored.
    return announce_change(app, service,
        on_controller(app, service, [](EasyModeController& controller) { return controller.collapse(); }));
}

Expected<EasyModeControllerSnapshot> set_easy_mode_size_state(
    shell::App& app, EasyModeSizeState state, SettingsService& service)
{
    // Both branches announce the change themselves; announcing here too would send the events
    // twice.
    if (state == EasyModeSizeState::Collapsed)
        return collapse_easy_mode_window(app, service);
    return restore_easy_mode_window(app, service);
}

Expected<EasyModeControllerSnapshot> restore_easy_mode_window(shell::App& app, SettingsService& service)
{
    return announce_change(app, service,
        on_controller(app, service, [](EasyModeController& controller) { return controller.restore(); }));
}

Expected<EasyModeControllerSnapshot> handle_refresh_easy_mode_placement(shell::App& app)
{
    // Saves the placement but sends no event, which is left to the caller. Without monitors it
    // succeeds with an empty monitor key.
    return on_controller(app, [](EasyModeController& controller) { return controller.refresh_placement(); });
}

Expected<void> reapply_easy_mode_placement(shell::App& app, EasyModeControllerSnapshot& snapshot)
{
    TRY(on_controller(
        app, [&](EasyModeController& controller) { return controller.reapply_visibility_mode(snapshot); }));
    // Must follow the mode: applying one only puts the window back where it was, while this moves
    // it to its settlement. If it fails, the snapshot keeps the new outcome beside the old
    // placement.
    auto refreshed = TRY(handle_refresh_easy_mode_placement(app));
    snapshot.active_monitor_key = refreshed.active_monitor_key;
    snapshot.clipped_edge = refreshed.clipped_edge;
    snapshot.size_state = refreshed.size_state;
    return {};
}

void emit_easy_mode_snapshot(shell::App& app, EasyModeControllerSnapshot const& snapshot)
{
    if (auto sent = emit_easy_mode_snapshot_or_error(app, snapshot); !sent)
        log::warn(
            snapshot_log_target, "Failed to emit Easy mode controller snapshot: {}", sent.error().message);
}

Expected<void> emit_easy_mode_snapshot_or_error(shell::App& app, EasyModeControllerSnapshot const& snapshot)
{
    auto payload = TRY(serialize_controller_snapshot(snapshot));
    return app.emit(events::easy_mode_controller_snapshot_event, std::move(payload));
}

Expected<void> emit_current_settings(shell::App& app, SettingsService& service)
{
    auto settings = TRY(settings::load_settings_file(service));
    settings::emit_settings_changed(app, settings);
    return {};
}

} // namespace palvo::windows
