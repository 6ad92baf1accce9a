#pragma once

#include "base/error.h"
#include "projects/project.h"

#include <functional>
#include <vector>

namespace palvo::shell {
class App;
}

namespace palvo::db {
class Pool;
}

namespace palvo::settings {
class SettingsService;
}

// The bodies of the six project commands. Worker thread: the dispatcher runs them on
// the async runtime, after it has read the arguments. A changing command emits its
// events after the change is stored and read back, and before it answers; a failed
// call answers its ProjectCommandError and emits nothing.
namespace palvo::projects {

template<typename T> using ProjectAnswer = Expected<T, ProjectCommandError>;

// Trims and checks the name, then in one transaction inserts the row, reads it back
// and appends its id to the stored order; emits projects-changed.
ProjectAnswer<Project> create_project(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, CreateProjectInput input);

// Replaces name, colour and icon of an active project (a colour or icon left out is
// cleared), without a transaction; the stored order is not touched. Emits projects-changed.
ProjectAnswer<Project> update_project(shell::App& app, db::Pool& database,
    settings::SettingsService& settings, ProjectId id, UpdateProjectInput input);

// The deleted projects by creation, or the active ones in the stored order, which is
// repaired when it has drifted. Emits nothing.
ProjectAnswer<std::vector<Project>> list_projects(
    db::Pool& database, settings::SettingsService& settings, ListProjectsInput input);

// Soft-deletes (keeping an earlier instant) and drops every membership, then removes
// the id from the stored order; emits projects-changed, then tasks-changed.
ProjectAnswer<Project> delete_project(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, ProjectId id);

// Clears the deletion instant and appends the id to the stored order unless it is
// there; emits projects-changed.
ProjectAnswer<Project> restore_project(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, ProjectId id);

// Stores the given order of exactly the active projects and answers them in it; emits
// projects-changed.
ProjectAnswer<std::vector<Project>> reorder_projects(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, ReorderProjectsInput input);

// list_projects of the active projects with a pause between its query and its hold of
// the settings lock, where a test runs what would race with it.
ProjectAnswer<std::vector<Project>> list_active_projects(
    db::Pool& database, settings::SettingsService& settings, std::function<void()> const& after_query);

} // namespace palvo::projects
