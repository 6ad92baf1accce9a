// Stands in for src/events while that library has no definitions yet: emits the two
// change events exactly as the real emitters do (payload null, a failure logged as a
// warning and never passed on). The build drops this file once src/events has sources.
#include "events/emitters.h"

#include "base/log.h"
#include "events/event_names.h"
#include "shell/app.h"

namespace palvo::events {

namespace {

void emit_change(shell::App& app, std::string_view event, std::string_view what)
{
    if (auto sent = app.emit(event, "null"); !sent)
        log::warn("palvo_lib::events", "Failed to emit {} change event: {}", what, sent.error().message);
}

} // namespace

void emit_tasks_changed(shell::App& app)
{
    emit_change(app, tasks_changed_event, "tasks");
}

void emit_projects_changed(shell::App& app)
{
    emit_change(app, projects_changed_event, "projects");
}

} // namespace palvo::events
