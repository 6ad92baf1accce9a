// The change events and the emission they share. An emission that the shell refuses
// is logged and dropped: the command that caused it has already stored its change
// and still answers.
#include "events/emitters.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "events/event_names.h"
#include "events/log_target.h"
#include "shell/app.h"

namespace palvo::events {

void emit_or_warn(
    shell::App& app, std::string_view event, Expected<std::string> payload, std::string_view failure)
{
    if (!payload) {
        log::warn(log_target, "{}: {}", failure, payload.error().message);
        return;
    }
    try {
        if (auto emitted = app.emit(event, std::move(*payload)); !emitted)
            log::warn(log_target, "{}: {}", failure, emitted.error().message);
    } catch (...) {
        log::warn(log_target, "{}: {}", failure, current_exception_text());
    }
}

void emit_tasks_changed(shell::App& app)
{
    emit_or_warn(app, tasks_changed_event, "null", "Failed to emit tasks change event");
}

void emit_projects_changed(shell::App& app)
{
    emit_or_warn(app, projects_changed_event, "null", "Failed to emit projects change event");
}

} // namespace palvo::events
