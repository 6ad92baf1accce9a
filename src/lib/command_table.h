/*
 * Ties each command name to a slot of CommandBodies and to typed parameter descriptors, and checks
 * at compile time that they fit together. A caller walks the tuple with std::apply, picks an entry
 * and calls supply for its parameters one after another. The descriptor's type selects the supply
 * overload, and so whether the value comes from the application, its state or the page's request.
 * Each supply returns a value or a rejection, which lets the caller stop at the first failure. The
 * entries hold no function, only the slot to look in, so the same table works with whatever set of
 * bodies the caller brings.
 */
#pragma once

#include "db/pool.h"
#include "lib/command_bodies.h"
#include "projects/project_json.h"
#include "settings/easy_mode_settlement_json.h"
#include "settings/settings_json.h"
#include "settings/settings_service.h"
#include "shell/app.h"
#include "tasks/task_json.h"
#include "windows/easy_mode_json.h"
#include "wire/answer.h"
#include "wire/argument_reader.h"
#include "wire/messages.h"
#include "wire/record_description.h"
#include "wire/request.h"
#include "wire/type_description.h"

#include <functional>
#include <string_view>
#include <tuple>

// The one table of the 29 commands: name, mode, parameters in read order (with the
// keys and readers of the page arguments) and the body slot. The dispatcher reads
// arguments and supplies state from it; the signatures for the page bindings are
// described from it.
namespace palvo {

// In the table the 13 async commands are exactly those that take the database; the other 16 are
// sync. The dispatcher tests for Sync and posts everything else to the runtime.
enum class CommandMode {
    Sync, // inline on the UI thread
    Async, // a task of the async runtime
};

// What one call offers its parameters.
struct CallContext {
    // May be null; the supply functions for the application and for state turn that into a
    // rejection instead of dereferencing it.
    shell::App* app;
    // Held by reference, so the context must not outlive the request it was made for.
    wire::Request const& request;
};

// Value, here and in the other descriptors, is the exact type the body receives; command()
// compares it with the slot's argument types.
struct AppParam {
    std::string_view name;
    using Value = shell::App&;
};

// The State type alone selects the object; the name only serves the rejection text when that state
// is missing.
template<typename State> struct StateParam {
    std::string_view name;
    using Value = State&;
};

// Reader and describer are plain function pointers, which lets the descriptors below be constexpr.
// Both must speak of the same wire form, as the bindings are made from one and calls are read by
// the other.
template<typename T> struct PageArg {
    std::string_view name; // declared, snake_case
    std::string_view key; // on the wire, camelCase
    // The key is passed in, so one reader can serve several arguments: read_physical_point_arg
    // reads cursorPosition, pointerOffset and windowPosition.
    wire::ArgResult<T> (*read)(wire::Request const&, std::string_view key);
    wire::TypeDescription (*describe)(wire::TypeRegistry&);
    using Value = T;
};

// Returns a pointer because an Expected cannot hold a reference. The dispatcher recognises the
// pointer type and dereferences it before calling the body.
inline Expected<shell::App*, wire::Rejection> supply(AppParam const&, CallContext const& call)
{
    if (!call.app)
        return std::unexpected(wire::Rejection::text(wire::internal_error("no application handle")));
    return call.app;
}

template<typename State>
Expected<State*, wire::Rejection> supply(StateParam<State> const& param, CallContext const& call)
{
    // A missing application and a missing state object both end as null and give the same
    // rejection, which names the parameter and the command, for example database and get_task.
    State* state = call.app ? call.app->template state<State>() : nullptr;
    if (!state)
        return std::unexpected(
            wire::Rejection::text(wire::state_missing_rejection(param.name, call.request.command())));
    return state;
}

// T must not be a pointer type: the dispatcher takes any supplied pointer for application or state
// and would dereference it.
template<typename T> wire::ArgResult<T> supply(PageArg<T> const& param, CallContext const& call)
{
    return param.read(call.request, param.key);
}

template<typename Result, typename... Params> struct Command {
    using Body = std::function<Result(typename Params::Value...)>;
    std::string_view name;
    CommandMode mode;
    // A member pointer rather than a function, resolved against a CommandBodies at call time. The
    // slot it names may be empty, and the dispatcher then leaves the command unhandled.
    Body CommandBodies::*body;
    std::tuple<Params...> params;
};

// Args is deduced from the slot and Params from the descriptors, so the two lists are independent
// until the assertion compares them.
template<typename Result, typename... Args, typename... Params>
constexpr auto command(std::string_view name, CommandMode mode,
    std::function<Result(Args...)> CommandBodies::*body, Params... params)
{
    // For set_easy_mode_visibility_mode the descriptors app, visibility_mode, settings_service
    // require a slot taking App&, EasyModeVisibilityMode, SettingsService& in that order. Lists of
    // different length fail to compile as well.
    static_assert((std::is_same_v<Args, typename Params::Value> && ...),
        "the body takes the command's parameters in read order");
    return Command<Result, Params...> { name, mode, body, { params... } };
}

namespace command_params {

inline constexpr AppParam app { "app" };
inline constexpr StateParam<db::Pool> database { "database" };
// Rejections call this state "settings", not by the constant's name.
inline constexpr StateParam<settings::SettingsService> settings_service { "settings" };

inline constexpr PageArg<std::string> name { "name", "name", wire::read_text_arg, wire::describe_text };
inline constexpr PageArg<settings::EasyModeVisibilityMode> visibility_mode { "visibility_mode",
    "visibilityMode", windows::read_visibility_mode_arg, settings::describe_visibility_mode };
// This and the next two descriptors have the same Value type, so the assertion in command() cannot
// notice if they are swapped in an entry. Their order there must be checked by hand against the
// body.
inline constexpr PageArg<settings::EasyModePhysicalPoint> cursor_position { "cursor_position",
    "cursorPosition", windows::read_physical_point_arg, settings::describe_physical_point };
inline constexpr PageArg<settings::EasyModePhysicalPoint> pointer_offset { "pointer_offset", "pointerOffset",
    windows::read_physical_point_arg, settings::describe_physical_point };
inline constexpr PageArg<settings::EasyModePhysicalPoint> window_position { "window_position",
    "windowPosition", windows::read_physical_point_arg, settings::describe_physical_point };
inline constexpr PageArg<settings::EasyModeSizeState> size_state { "size_state", "sizeState",
    windows::read_size_state_arg, settings::describe_size_state };
inline constexpr PageArg<std::uint8_t> opacity { "opacity", "opacity", wire::read_u8_arg, wire::describe_u8 };
// Several descriptors share the wire key input but differ in type. That works because no command
// takes more than one of them.
inline constexpr PageArg<settings::SettingsUpdate> settings_update { "input", "input",
    settings::read_settings_update_arg, settings::describe_settings_update };
// Shares the key id with project_id below; the distinct types keep a task command from being given
// the project's descriptor.
inline constexpr PageArg<tasks::TaskId> task_id { "id", "id", tasks::read_task_id_arg,
    tasks::describe_task_id };
inline constexpr PageArg<tasks::CreateTaskInput> create_task_input { "input", "input",
    tasks::read_create_task_input_arg, tasks::describe_create_task_input };
inline constexpr PageArg<tasks::UpdateTaskInput> update_task_input { "input", "input",
    tasks::read_update_task_input_arg, tasks::describe_update_task_input };
inline constexpr PageArg<bool> completed { "completed", "completed", wire::read_bool_arg,
    wire::describe_bool };
inline constexpr PageArg<tasks::TaskFilters> filters { "filters", "filters", tasks::read_task_filters_arg,
    tasks::describe_task_filters };
inline constexpr PageArg<ProjectId> project_id { "id", "id", projects::read_project_id_arg,
    tasks::describe_project_id };
inline constexpr PageArg<projects::CreateProjectInput> create_project_input { "input", "input",
    projects::read_create_project_input_arg, projects::describe_create_project_input };
inline constexpr PageArg<projects::UpdateProjectInput> update_project_input { "input", "input",
    projects::read_update_project_input_arg, projects::describe_update_project_input };
inline constexpr PageArg<projects::ListProjectsInput> list_projects_input { "input", "input",
    projects::read_list_projects_input_arg, projects::describe_list_projects_input };
inline constexpr PageArg<projects::ReorderProjectsInput> reorder_projects_input { "input", "input",
    projects::read_reorder_projects_input_arg, projects::describe_reorder_projects_input };

} // namespace command_params

// The commands in registry order.
inline auto const& command_table()
{
    using namespace command_params;
    using B = CommandBodies;
    constexpr auto sync = CommandMode::Sync;
    constexpr auto async = CommandMode::Async;
    // Built on the first call and kept until the program ends. The dispatcher's async tasks hold a
    // reference to their entry, so the table must outlive them. Parameter order also decides which
    // failure is answered: update_task with no database and a bad id reports the database, while
    // update_settings reads its input before it looks for the settings.
    static auto const table = std::make_tuple(command("greet", sync, &B::greet, name),
        command("show_main_window", sync, &B::show_main_window, app),
        command("show_my_day_window", sync, &B::show_my_day_window, app),
        command("show_easy_mode_window", sync, &B::show_easy_mode_window, app),
        command("get_easy_mode_snapshot", sync, &B::get_easy_mode_snapshot, app),
        command("set_easy_mode_visibility_mode", sync, &B::set_easy_mode_visibility_mode, app,
            visibility_mode, settings_service),
        command("begin_easy_mode_drag", sync, &B::begin_easy_mode_drag, app, cursor_position),
        command("move_easy_mode_window_for_drag", sync, &B::move_easy_mode_window_for_drag, app,
            cursor_position, pointer_offset),
        command("settle_easy_mode_window", sync, &B::settle_easy_mode_window, app, window_position,
            settings_service),
        command("settle_easy_mode_window_for_drag", sync, &B::settle_easy_mode_window_for_drag, app,
            cursor_position, pointer_offset, settings_service),
        command("collapse_easy_mode_window", sync, &B::collapse_easy_mode_window, app, settings_service),
        command("set_easy_mode_size_state", sync, &B::set_easy_mode_size_state, app, size_state,
            settings_service),
        command("set_easy_mode_opacity", sync, &B::set_easy_mode_opacity, app, opacity, settings_service),
        command("restore_easy_mode_window", sync, &B::restore_easy_mode_window, app, settings_service),
        command("get_settings", sync, &B::get_settings, settings_service),
        command("update_settings", sync, &B::update_settings, app, settings_update, settings_service),
        command("create_task", async, &B::create_task, app, database, create_task_input),
        command("get_task", async, &B::get_task, database, task_id),
        command("update_task", async, &B::update_task, app, database, task_id, update_task_input),
        command("set_task_completed", async, &B::set_task_completed, app, database, task_id, completed),
        command("delete_task", async, &B::delete_task, app, database, task_id),
        command("restore_task", async, &B::restore_task, app, database, task_id),
        command("list_tasks", async, &B::list_tasks, database, filters),
        command("create_project", async, &B::create_project, app, database, settings_service,
            create_project_input),
        command("update_project", async, &B::update_project, app, database, settings_service, project_id,
            update_project_input),
        command("list_projects", async, &B::list_projects, database, settings_service, list_projects_input),
        command("delete_project", async, &B::delete_project, app, database, settings_service, project_id),
        command("restore_project", async, &B::restore_project, app, database, settings_service, project_id),
        command("reorder_projects", async, &B::reorder_projects, app, database, settings_service,
            reorder_projects_input));
    return table;
}

// Written by hand and not derived from the tuple, so it has to change together with the entries of
// command_table.
inline constexpr std::size_t command_count = 29;

} // namespace palvo
