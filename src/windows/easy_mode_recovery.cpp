// The recovery after a display, setting or scale change. UI thread only. It keeps no
// state: the monitors, "settings.yaml" and the window at the time it runs decide, and
// whatever a failed recovery already did (attachment, placement, saved settings) stays.
#include "windows/easy_mode_recovery.h"

#include "base/log.h"
#include "base/try.h"
#include "shell/app.h"
#include "shell/window.h"
#include "windows/desktop_attachment.h"
#include "windows/easy_mode_commands.h"
#include "windows/easy_mode_window.h"
#include "windows/log_target.h"

namespace palvo::windows {

Expected<void> apply_easy_mode_placement(shell::App& app, std::optional<double> scale)
{
    TRY(ensure_easy_mode_window(app));
    auto snapshot = TRY(get_easy_mode_snapshot(app));
    TRY(reapply_easy_mode_placement(app, snapshot));
    TRY(emit_easy_mode_snapshot_or_error(app, snapshot));
    if (skip_easy_mode_attach(app))
        return {};
    auto* window = TRY(ensure_easy_mode_window(app));
    // A stuck-to-top window has no rounded region; an unanswered query counts as not on top.
    if (window->is_always_on_top().value_or(false))
        return {};
    auto factor = scale ? *scale : window->scale_factor().value_or(1.0);
    return apply_rounded_region(app, *window, factor);
}

void recover_after_monitor_layout_change(shell::App& app)
{
    if (auto recovered = apply_easy_mode_placement(app, std::nullopt); !recovered)
        log::warn(log_target, "Failed to recover Easy mode after monitor layout change: {}",
            recovered.error().message);
}

} // namespace palvo::windows
