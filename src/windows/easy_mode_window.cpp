// The easy-mode window: it does not exist until the first command or the set-up needs
// it, and is then reused for the rest of the run. UI thread only.
#include "windows/easy_mode_window.h"

#include "base/log.h"
#include "base/try.h"
#include "config/app_configuration.h"
#include "shell/app.h"
#include "shell/window.h"
#include "shell/window_definition.h"
#include "windows/easy_mode_recovery.h"
#include "windows/log_target.h"

#include <algorithm>

namespace palvo::windows {

Expected<shell::Window*> ensure_easy_mode_window(shell::App& app)
{
    return ensure_easy_mode_window(app, config::app_configuration().windows);
}

Expected<shell::Window*> ensure_easy_mode_window(
    shell::App& app, std::span<shell::WindowDefinition const> definitions)
{
    if (auto* window = app.window(easy_mode_window_label))
        return window;
    auto definition = std::ranges::find_if(
        definitions, [](auto const& candidate) { return candidate.label == easy_mode_window_label; });
    if (definition == definitions.end())
        return std::unexpected(Error { "Easy mode window config not found" });
    auto* window = TRY(app.create_window(*definition));
    window->add_event_handler(
        [&app, window](shell::WindowEvent const& event) { on_easy_mode_window_event(app, *window, event); });
    return window;
}

void on_easy_mode_window_event(shell::App& app, shell::Window&, shell::WindowEvent const& event)
{
    if (event.kind != shell::WindowEventKind::ScaleFactorChanged)
        return;
    if (auto recovered = apply_easy_mode_placement(app, event.scale_factor); !recovered)
        log::warn(log_target, "Failed to recover Easy mode geometry: {}", recovered.error().message);
}

} // namespace palvo::windows
