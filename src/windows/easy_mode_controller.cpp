// The easy-mode controller: finds, places, remembers and reports the window's
// settlement. UI thread only; nothing lasts between calls but "settings.yaml" and, in
// memory, the outcome of the last application of the visibility mode, which every
// snapshot reports until the next application (show, set_visibility_mode,
// reapply_visibility_mode) replaces it.
//
// Per monitor a settlement is (expanded, edge or none) or (collapsed, edge):
//   settle / settle_for_drag  -> (expanded, the snapped edge or none)
//   collapse (expanded, edge) -> (collapsed, edge); a collapsed one is restored first
//   restore  (collapsed, edge) -> (expanded, edge); an expanded one is placed again
//   show / refresh_placement   -> the remembered one, re-clamped; else the fallback
//                                 onto the first monitor; else (0, 0) expanded there
// A collapsed settlement without an edge, or collapsing one without an edge, is refused.
// move_for_drag moves the window and changes nothing stored.
#include "windows/easy_mode_controller.h"

#include "base/saturate.h"
#include "base/try.h"
#include "settings/settings_service.h"
#include "shell/app.h"
#include "shell/window.h"
#include "windows/attachment_memory.h"
#include "windows/desktop_attachment.h"
#include "windows/easy_mode_geometry.h"
#include "windows/easy_mode_monitors.h"

#include <algorithm>

namespace palvo::windows {

namespace {

using Monitors = std::vector<MonitorDescription>;
using settings::EasyModeSettings;

Error error(char const* text)
{
    return Error { text };
}

// The snapshot of a settlement (or of none), with the outcome of the last application
// of a mode when there is one, else the configured mode in force and no fallback.
EasyModeControllerSnapshot snapshot_of(EasyModeSettlement const* settlement,
    EasyModeVisibilityMode configured, std::optional<AttachmentOutcome> const& outcome)
{
    auto applied = outcome.value_or(AttachmentOutcome { std::nullopt, configured, false });
    EasyModeControllerSnapshot snapshot {
        .active_monitor_key = std::nullopt,
        .clipped_edge = std::nullopt,
        .configured_visibility_mode = configured,
        .effective_visibility_mode = applied.effective_visibility_mode,
        .is_desktop_attachment_fallback = applied.is_desktop_attachment_fallback,
        .last_error = applied.last_error,
        .size_state = EasyModeSizeState::Expanded,
    };
    if (settlement) {
        snapshot.active_monitor_key = settlement->monitor_key;
        snapshot.clipped_edge = settlement->clipped_edge;
        snapshot.size_state = settlement->size_state;
    }
    return snapshot;
}

// The recency list's settlements first, then the whole map in key order.
std::vector<EasyModeSettlement const*> candidates(EasyModeSettings const& settings)
{
    std::vector<EasyModeSettlement const*> out;
    for (auto const& key : settings.easy_mode_monitor_recency)
        if (auto found = settings.easy_mode_monitor_settlements.find(key);
            found != settings.easy_mode_monitor_settlements.end())
            out.push_back(&found->second);
    for (auto const& [key, settlement] : settings.easy_mode_monitor_settlements)
        out.push_back(&settlement);
    return out;
}

Expected<LocatedSettlement> remembered_settlement(EasyModeSettings const& settings, Monitors const& monitors)
{
    for (auto const* settlement : candidates(settings))
        if (auto located = find_matching_monitor(monitors, *settlement))
            return std::move(*located);
    return std::unexpected(error("Easy mode has no remembered monitor settlement"));
}

// The remembered settlement; else the first candidate clamped onto the first monitor;
// else a new one at (0, 0) there; none without monitors.
std::optional<LocatedSettlement> resolve_settlement(
    EasyModeSettings const& settings, Monitors const& monitors)
{
    if (auto remembered = remembered_settlement(settings, monitors))
        return std::move(*remembered);
    if (monitors.empty())
        return std::nullopt;
    auto const& first = monitors.front();
    auto all = candidates(settings);
    if (!all.empty())
        return LocatedSettlement { first, clamp_settlement(first, *all.front()) };
    return LocatedSettlement { first,
        EasyModeSettlement { .clipped_edge = std::nullopt,
            .logical_position = { 0, 0 },
            .monitor_key = first.key,
            .size_state = EasyModeSizeState::Expanded } };
}

// The remembered settlement; else the snap of the window's position on the monitor
// holding it; else none (no fallback onto the first monitor).
std::optional<LocatedSettlement> current_settlement(
    EasyModeSettings const& settings, Monitors const& monitors, std::optional<EasyModePhysicalPoint> position)
{
    if (auto remembered = remembered_settlement(settings, monitors))
        return std::move(*remembered);
    if (!position)
        return std::nullopt;
    auto monitor = monitor_holding(monitors, *position);
    if (!monitor)
        return std::nullopt;
    return LocatedSettlement { *monitor, nearest_settlement_edge(*monitor, *position) };
}

void remember_settlement(EasyModeSettings& settings, EasyModeSettlement const& settlement)
{
    settings.easy_mode_monitor_settlements.insert_or_assign(settlement.monitor_key, settlement);
    auto& recency = settings.easy_mode_monitor_recency;
    std::erase(recency, settlement.monitor_key);
    recency.insert(recency.begin(), settlement.monitor_key);
}

// A collapsed settlement turned back into its window; an expanded one as found.
Expected<EasyModeSettlement> expanded_form(LocatedSettlement const& located)
{
    if (located.settlement.size_state == EasyModeSizeState::Expanded)
        return located.settlement;
    if (!located.settlement.clipped_edge)
        return std::unexpected(error("Easy mode collapsed settlement could not be restored"));
    return restore_settlement(located.monitor, located.settlement);
}

EasyModePhysicalPoint minus(EasyModePhysicalPoint a, EasyModePhysicalPoint b)
{
    return { saturate_i32(std::int64_t(a.x) - b.x), saturate_i32(std::int64_t(a.y) - b.y) };
}

struct Context {
    shell::App& app;
    shell::Window& window;
    settings::SettingsService& service;
    EasyModeSettings settings;
    Monitors monitors;

    Expected<void> place(MonitorDescription const& monitor, EasyModeSettlement const& settlement)
    {
        auto bounds = window_bounds(monitor, settlement);
        return set_window_bounds(app, window, bounds.x, bounds.y, bounds.width, bounds.height);
    }

    // Places the window at the resolved settlement and, only then, remembers it.
    Expected<std::optional<EasyModeSettlement>> place_at_resolved_settlement()
    {
        auto resolved = resolve_settlement(settings, monitors);
        if (!resolved)
            return std::optional<EasyModeSettlement> {};
        TRY(place(resolved->monitor, resolved->settlement));
        remember_settlement(settings, resolved->settlement);
        return std::optional { resolved->settlement };
    }

    // Places a snapped settlement on the monitor of its key.
    Expected<void> apply(EasyModeSettlement const& settlement)
    {
        auto monitor = std::ranges::find_if(
            monitors, [&](auto const& candidate) { return candidate.key == settlement.monitor_key; });
        if (monitor == monitors.end())
            return std::unexpected(error("Easy mode settlement monitor was unavailable"));
        return place(*monitor, settlement);
    }

    Expected<EasyModeControllerSnapshot> remember_and_save(EasyModeSettlement const& settlement)
    {
        remember_settlement(settings, settlement);
        TRY(service.save_easy_mode_settings(settings));
        return snapshot_of(&settlement, settings.easy_mode_visibility_mode, last_attachment_outcome(app));
    }

    // Snap at `position` on the monitor holding `probe`; `missing` when none holds it.
    Expected<EasyModeSettlement> snap_on_monitor(
        EasyModePhysicalPoint probe, EasyModePhysicalPoint position, char const* missing)
    {
        auto monitor = monitor_holding(monitors, probe);
        if (!monitor)
            return std::unexpected(error(missing));
        auto settlement = nearest_settlement_edge(*monitor, position);
        TRY(apply(settlement));
        return settlement;
    }
};

Expected<Context> load(shell::App& app, shell::Window& window, settings::SettingsService& service)
{
    auto settings = TRY(service.load_easy_mode_settings());
    auto monitors = TRY(list_monitors(window, app.desktop()));
    return Context { app, window, service, std::move(settings), std::move(monitors) };
}

} // namespace

EasyModeController::EasyModeController(
    shell::App& app, shell::Window& window, settings::SettingsService& settings)
    : m_app(app)
    , m_window(window)
    , m_settings(settings)
{ }

Expected<EasyModeControllerSnapshot> EasyModeController::show()
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto configured = context.settings.easy_mode_visibility_mode;
    auto outcome = TRY(attach_easy_mode_with_fallback(m_app, m_window, configured));
    remember_attachment_outcome(m_app, outcome);
    auto placed = TRY(context.place_at_resolved_settlement());
    if (!placed)
        return snapshot_of(nullptr, configured, outcome);
    TRY(m_settings.save_easy_mode_settings(context.settings));
    return snapshot_of(&*placed, configured, outcome);
}

Expected<EasyModeControllerSnapshot> EasyModeController::snapshot()
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto resolved = resolve_settlement(context.settings, context.monitors);
    return snapshot_of(resolved ? &resolved->settlement : nullptr, context.settings.easy_mode_visibility_mode,
        last_attachment_outcome(m_app));
}

Expected<EasyModeControllerSnapshot> EasyModeController::set_visibility_mode(EasyModeVisibilityMode mode)
{
    auto settings = TRY(m_settings.load_easy_mode_settings());
    settings.easy_mode_visibility_mode = mode;
    auto monitors = TRY(list_monitors(m_window, m_app.desktop()));
    Context context { m_app, m_window, m_settings, std::move(settings), std::move(monitors) };

    // Where the window is now, when that can be read; a failure only means no position.
    std::optional<EasyModePhysicalPoint> position;
    if (auto handle = native_window_handle(m_window))
        if (auto rect = m_app.desktop().window_rect(*handle))
            position = EasyModePhysicalPoint { rect->left, rect->top };

    auto current = current_settlement(context.settings, context.monitors, position);
    auto outcome = TRY(attach_easy_mode_with_fallback(m_app, m_window, mode));
    remember_attachment_outcome(m_app, outcome);
    if (!current) {
        TRY(m_settings.save_easy_mode_settings(context.settings));
        auto stored = TRY(m_settings.load_easy_mode_settings());
        return snapshot_of(nullptr, stored.easy_mode_visibility_mode, outcome);
    }
    TRY(context.place(current->monitor, current->settlement));
    remember_settlement(context.settings, current->settlement);
    TRY(m_settings.save_easy_mode_settings(context.settings));
    return snapshot_of(&current->settlement, mode, outcome);
}

Expected<EasyModePhysicalPoint> EasyModeController::begin_drag(EasyModePhysicalPoint cursor)
{
    auto handle = TRY(native_window_handle(m_window));
    auto rect = m_app.desktop().window_rect(handle);
    if (!rect)
        return std::unexpected(error("failed to read Easy mode window position"));
    return minus(cursor, { rect->left, rect->top });
}

Expected<EasyModeControllerSnapshot> EasyModeController::move_for_drag(
    EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset)
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto settlement = TRY(
        context.snap_on_monitor(cursor, minus(cursor, offset), "Easy mode drag requires an active monitor"));
    return snapshot_of(
        &settlement, context.settings.easy_mode_visibility_mode, last_attachment_outcome(m_app));
}

Expected<EasyModeControllerSnapshot> EasyModeController::settle(EasyModePhysicalPoint window_position)
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto settlement = TRY(context.snap_on_monitor(
        window_position, window_position, "Easy mode settlement requires an active monitor"));
    return context.remember_and_save(settlement);
}

Expected<EasyModeControllerSnapshot> EasyModeController::settle_for_drag(
    EasyModePhysicalPoint cursor, EasyModePhysicalPoint offset)
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto settlement = TRY(context.snap_on_monitor(
        cursor, minus(cursor, offset), "Easy mode settlement requires an active monitor"));
    return context.remember_and_save(settlement);
}

Expected<EasyModeControllerSnapshot> EasyModeController::collapse()
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto located = TRY(remembered_settlement(context.settings, context.monitors));
    auto expanded = TRY(expanded_form(located));
    auto collapsed = collapse_settlement(located.monitor, expanded);
    if (!collapsed)
        return std::unexpected(error("Easy mode collapse requires a clipped expanded settlement"));
    TRY(context.place(located.monitor, *collapsed));
    return context.remember_and_save(*collapsed);
}

Expected<EasyModeControllerSnapshot> EasyModeController::restore()
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto located = TRY(remembered_settlement(context.settings, context.monitors));
    auto expanded = TRY(expanded_form(located));
    TRY(context.place(located.monitor, expanded));
    return context.remember_and_save(expanded);
}

Expected<EasyModeControllerSnapshot> EasyModeController::refresh_placement()
{
    auto context = TRY(load(m_app, m_window, m_settings));
    auto placed = TRY(context.place_at_resolved_settlement());
    auto outcome = last_attachment_outcome(m_app);
    if (!placed)
        return snapshot_of(nullptr, context.settings.easy_mode_visibility_mode, outcome);
    TRY(m_settings.save_easy_mode_settings(context.settings));
    return snapshot_of(&*placed, context.settings.easy_mode_visibility_mode, outcome);
}

Expected<void> EasyModeController::reapply_visibility_mode(EasyModeControllerSnapshot& snapshot)
{
    auto outcome = TRY(attach_easy_mode_with_fallback(m_app, m_window, snapshot.configured_visibility_mode));
    remember_attachment_outcome(m_app, outcome);
    snapshot.effective_visibility_mode = outcome.effective_visibility_mode;
    snapshot.is_desktop_attachment_fallback = outcome.is_desktop_attachment_fallback;
    snapshot.last_error = std::move(outcome.last_error);
    return {};
}

} // namespace palvo::windows
