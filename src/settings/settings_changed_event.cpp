// The settings change event: the settings written out whole, as the reply writes them.
// Its warnings go under the change events' log target, beside the other two events'.
#include "settings/settings_changed_event.h"

#include "events/emitters.h"
#include "events/event_names.h"
#include "settings/settings_json.h"

namespace palvo::settings {

void emit_settings_changed(shell::App& app, Settings const& settings)
{
    events::emit_or_warn(app, events::settings_changed_event, serialize_settings(settings),
        "Failed to emit settings change event");
}

} // namespace palvo::settings
