#pragma once

#include "db/database_error.h"
#include "tasks/task.h"
#include "tasks/task_error.h"

#include <map>
#include <span>
#include <vector>

namespace palvo::db {
class Connection;
class Pool;
} // namespace palvo::db

namespace palvo::tasks {

// Task id to its project ids, both ascending; only tasks with a membership have an entry.
using TaskProjectIds = std::map<TaskId, std::vector<ProjectId>>;

// Any thread. The reads run on the pool outside any transaction and see deleted tasks
// like any other unless the filter asks otherwise. Each read on the pool is one trip to
// a lent connection's thread; the forms taking a Connection run inside a job already there.

// The task with its project ids, or not found for that id.
TaskResult<Task> get_task_by_id(db::Pool& pool, TaskId id);
TaskResult<Task> get_task_by_id(db::Connection& connection, TaskId id);

// The memberships of the given tasks in one statement, one bound value per id; never
// called with no ids.
db::Result<TaskProjectIds> load_task_project_ids(db::Pool& pool, std::span<TaskId const> task_ids);
db::Result<TaskProjectIds> load_task_project_ids(
    db::Connection& connection, std::span<TaskId const> task_ids);

// The filtered list, due tasks first by due instant, then the undated ones, each by
// creation instant and id; one more statement reads all their memberships, naming the
// listed tasks by the same filter (so a list of any length reads), none when the list
// is empty.
db::Result<std::vector<Task>> query_tasks(db::Pool& pool, TaskFilters const& filters);

} // namespace palvo::tasks
