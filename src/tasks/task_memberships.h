#pragma once

#include "db/database_error.h"
#include "tasks/task.h"

#include <span>

namespace palvo::db {
class Connection;
}

namespace palvo::tasks {

// Inside the caller's write transaction, on its connection's thread: removes every membership
// of the task, then inserts one row per project in the order given. The first failing
// statement ends it; the caller's rollback then undoes the DELETE too.
db::Result<void> replace_task_projects(
    db::Connection& connection, TaskId task_id, std::span<ProjectId const> ids);

} // namespace palvo::tasks
