// Stands in for the settings-changed emitter until the events library defines it.
// Weak, so the real definition wins wherever the linker sees it; either way the
// tests see "palvo/settings-changed" with the stored opacity in its payload.
#include "events/emitters.h"
#include "events/event_names.h"
#include "shell/app.h"

#include <fmt/format.h>

namespace palvo::events {

[[gnu::weak]] void emit_settings_changed(shell::App& app, settings::Settings const& settings)
{
    (void)app.emit(
        settings_changed_event, fmt::format(R"({{"easyModeOpacity":{}}})", settings.easy_mode_opacity));
}

} // namespace palvo::events
