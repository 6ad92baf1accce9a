// The three change events. An emission that the shell refuses is logged and dropped:
// the command that caused it has already stored its change and still answers.
#include "events/emitters.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "events/event_names.h"
#include "settings/settings_json.h"
#include "shell/app.h"

namespace palvo::events {

namespace {

constexpr std::string_view log_target = "palvo_lib::events";

// `failure` is the warning's text before the shell's reason.
void emit_or_warn(shell::App& app, std::string_view event, std::string payload, std::string_view failure)
{
    try {
        if (auto emitted = app.emit(event, std::move(payload)); !emitted)
            log::warn(log_target, "{}: {}", failure, emitted.error().message);
    } catch (...) {
        log::warn(log_target, "{}: {}", failure, current_exception_text());
    }
}

} // namespace

void emit_tasks_changed(shell::App& app)
{
    emit_or_warn(app, tasks_changed_event, "null", "Failed to emit tasks change event");
}

void emit_projects_changed(shell::App& app)
{
    emit_or_warn(app, projects_changed_event, "null", "Failed to emit projects change event");
}

void emit_settings_changed(shell::App& app, settings::Settings const& settings)
{
    constexpr std::string_view failure = "Failed to emit settings change event";
    auto payload = settings::serialize_settings(settings); // a copy, written out whole
    if (!payload) {
        log::warn(log_target, "{}: {}", failure, payload.error().message);
        return;
    }
    emit_or_warn(app, settings_changed_event, std::move(*payload), failure);
}

} // namespace palvo::events
