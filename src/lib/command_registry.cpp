// register_commands: the command set (dispatcher and signatures), then the constants.
#include "lib/command_registry.h"

#include "events/event_names.h"
#include "lib/dispatcher.h"
#include "lib/production_bodies.h"

namespace palvo {

// Built on the first call and kept until the program ends, so callers may hold the reference. A
// new event must be added here as well as to the event names, or the registry will not carry it.
std::vector<std::pair<std::string_view, std::string_view>> const& event_constants()
{
    static std::vector<std::pair<std::string_view, std::string_view>> const constants {
        { "NAVIGATE_TO_MY_DAY_EVENT", events::navigate_to_my_day_event },
        { "EASY_MODE_CONTROLLER_SNAPSHOT_EVENT", events::easy_mode_controller_snapshot_event },
        { "PROJECTS_CHANGED_EVENT", events::projects_changed_event },
        { "SETTINGS_CHANGED_EVENT", events::settings_changed_event },
        { "TASKS_CHANGED_EVENT", events::tasks_changed_event },
    };
    return constants;
}

CommandRegistry register_commands()
{
    return register_commands(production_bodies());
}

CommandRegistry register_commands(CommandBodies bodies)
{
    CommandRegistry registry;
    // The handler is a std::function and may be copied; the shared pointer lets the copies use one
    // const set of bodies.
    auto shared = std::make_shared<CommandBodies const>(std::move(bodies));
    registry.runtime = std::make_shared<AsyncRuntime>(runtime_workers());
    // Captures its own reference to the runtime, so the dereference stays valid even if the
    // registry dies first. Once the runtime is stopped, it drops tasks posted to it.
    registry.handle_invoke = [shared, runtime = registry.runtime](shell::Invocation& invocation) {
        return handle_invoke(shared, *runtime, invocation);
    };
    registry.command_signatures = command_signatures(registry.types);
    // Each view is copied into a string, so the JSON value owns its text.
    for (auto [name, value] : event_constants())
        registry.constants.emplace(name, nlohmann::json(std::string(value)));
    return registry;
}

} // namespace palvo
