/*
 * Forms a table of replaceable functions, one slot per command, that separates what a command does
 * from how it is read and answered. register_commands takes a filled table, moves it into shared
 * const storage and hands it to the dispatcher with each invocation. Services arrive as reference
 * parameters, so a body needs no globals and a test can supply its own. Since the table is shared
 * and async bodies overlap, state captured by a body must be synchronised by that body.
 */
#pragma once

#include "base/error.h"
#include "projects/project.h"
#include "settings/settings.h"
#include "tasks/task.h"
#include "windows/easy_mode_snapshot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace palvo::db {
// Forward declarations are enough here because the signatures take these classes by reference
// only.
class Pool;
}
namespace palvo::settings {
class SettingsService;
}
namespace palvo::shell {
class App;
}

namespace palvo {

// The bodies the dispatcher runs, one per command, each taking its parameters in the
// command's read order. A body left empty is not handled: the shell then answers
// "Command {} not found". Async bodies run on runtime workers, concurrently.
struct CommandBodies {
    using App = shell::App;
    using Pool = db::Pool;
    using Service = settings::SettingsService;
    using Point = settings::EasyModePhysicalPoint;
    using Snapshot = windows::EasyModeControllerSnapshot;
    // Task and project commands fail with their own error types; the window and settings commands
    // below use the default error of Expected.
    template<typename T> using TaskAnswer = Expected<T, tasks::TaskCommandError>;
    template<typename T> using ProjectAnswer = Expected<T, projects::ProjectCommandError>;

    // Returns a plain string, so unlike the other commands it has no way to report failure.
    std::function<std::string(std::string)> greet;
    std::function<Expected<void>(App&)> show_main_window;
    std::function<Expected<void>(App&)> show_my_day_window;
    std::function<Expected<void>(App&)> show_easy_mode_window;
    std::function<Expected<Snapshot>(App&)> get_easy_mode_snapshot;
    std::function<Expected<Snapshot>(App&, settings::EasyModeVisibilityMode, Service&)>
        set_easy_mode_visibility_mode;
    std::function<Expected<Point>(App&, Point)> begin_easy_mode_drag;
    std::function<Expected<Snapshot>(App&, Point, Point)> move_easy_mode_window_for_drag;
    std::function<Expected<Snapshot>(App&, Point, Service&)> settle_easy_mode_window;
    std::function<Expected<Snapshot>(App&, Point, Point, Service&)> settle_easy_mode_window_for_drag;
    std::function<Expected<Snapshot>(App&, Service&)> collapse_easy_mode_window;
    std::function<Expected<Snapshot>(App&, settings::EasyModeSizeState, Service&)> set_easy_mode_size_state;
    // The parameter type admits 0 to 255; a narrower range has to be enforced by the body.
    std::function<Expected<settings::Settings>(App&, std::uint8_t, Service&)> set_easy_mode_opacity;
    std::function<Expected<Snapshot>(App&, Service&)> restore_easy_mode_window;
    // Takes no App, so it can read settings but has no handle for emitting an event or touching a
    // window.
    std::function<Expected<settings::Settings>(Service&)> get_settings;
    std::function<Expected<settings::Settings>(App&, settings::SettingsUpdate, Service&)> update_settings;

    std::function<TaskAnswer<tasks::Task>(App&, Pool&, tasks::CreateTaskInput)> create_task;
    // get_task and list_tasks take no App, while the task commands that change something do: they
    // need it to announce the change.
    std::function<TaskAnswer<tasks::Task>(Pool&, tasks::TaskId)> get_task;
    std::function<TaskAnswer<tasks::Task>(App&, Pool&, tasks::TaskId, tasks::UpdateTaskInput)> update_task;
    std::function<TaskAnswer<tasks::Task>(App&, Pool&, tasks::TaskId, bool)> set_task_completed;
    std::function<TaskAnswer<tasks::Task>(App&, Pool&, tasks::TaskId)> delete_task;
    std::function<TaskAnswer<tasks::Task>(App&, Pool&, tasks::TaskId)> restore_task;
    std::function<TaskAnswer<std::vector<tasks::Task>>(Pool&, tasks::TaskFilters)> list_tasks;

    // Project bodies take the settings service beside the pool, list_projects included, whereas
    // task bodies take the pool alone.
    std::function<ProjectAnswer<projects::Project>(App&, Pool&, Service&, projects::CreateProjectInput)>
        create_project;
    std::function<ProjectAnswer<projects::Project>(
        App&, Pool&, Service&, ProjectId, projects::UpdateProjectInput)>
        update_project;
    std::function<ProjectAnswer<std::vector<projects::Project>>(Pool&, Service&, projects::ListProjectsInput)>
        list_projects;
    std::function<ProjectAnswer<projects::Project>(App&, Pool&, Service&, ProjectId)> delete_project;
    std::function<ProjectAnswer<projects::Project>(App&, Pool&, Service&, ProjectId)> restore_project;
    // Answers with a list of projects rather than a single one, unlike the other project commands
    // that change something.
    std::function<ProjectAnswer<std::vector<projects::Project>>(
        App&, Pool&, Service&, projects::ReorderProjectsInput)>
        reorder_projects;
};

} // namespace palvo
