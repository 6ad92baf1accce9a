#pragma once

#include "db/database_error.h"
#include "tasks/task.h"

#include <span>

namespace palvo::db {
class PooledConnection;
}

namespace palvo::tasks {

// Inside the caller's write transaction, on its connection: removes every membership
// of the task, then inserts one row per project in the order given. The first failing
// statement ends it; the caller's rollback then undoes the DELETE too.
db::Result<void> replace_task_projects(
    db::PooledConnection& connection, TaskId task_id, std::span<ProjectId const> ids);

} // namespace palvo::tasks
