#pragma once

#include "base/error.h"
#include "tasks/task.h"

#include <vector>

namespace palvo::shell {
class App;
}

namespace palvo::db {
class Pool;
}

// The bodies of the seven task commands. Worker thread: the dispatcher runs them on
// the async runtime, after it has read the arguments. A changing command emits its
// events after the change is stored and read back, and before it answers; a failed
// call answers its TaskCommandError and emits nothing.
namespace palvo::tasks {

// Checks the title, then in one transaction the projects and the priority, inserts the
// task and its memberships; emits tasks-changed, then projects-changed.
Expected<Task, TaskCommandError> create_task(shell::App& app, db::Pool& database, CreateTaskInput input);

Expected<Task, TaskCommandError> get_task(db::Pool& database, TaskId id);

// Checks the title and the priority, then in one transaction the projects, replaces
// every editable field and the memberships; emits tasks-changed, then projects-changed.
Expected<Task, TaskCommandError> update_task(
    shell::App& app, db::Pool& database, TaskId id, UpdateTaskInput input);

// Sets (keeping an earlier instant) or clears the completion instant; emits tasks-changed.
Expected<Task, TaskCommandError> set_task_completed(
    shell::App& app, db::Pool& database, TaskId id, bool completed);

// Soft-deletes (keeping an earlier instant); emits tasks-changed, then projects-changed.
Expected<Task, TaskCommandError> delete_task(shell::App& app, db::Pool& database, TaskId id);

// Clears the deletion instant; emits tasks-changed, then projects-changed.
Expected<Task, TaskCommandError> restore_task(shell::App& app, db::Pool& database, TaskId id);

Expected<std::vector<Task>, TaskCommandError> list_tasks(db::Pool& database, TaskFilters filters);

} // namespace palvo::tasks
