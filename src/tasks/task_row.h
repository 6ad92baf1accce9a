#pragma once

#include "db/database_error.h"
#include "tasks/task.h"

namespace palvo::db {
class Row;
}

namespace palvo::tasks {

// A row of `tasks` as a Task, its columns read by name; the project ids start empty.
// A missing column or a value of the wrong type is the pool's error.
db::Result<Task> task_from_row(db::Row const& row);

} // namespace palvo::tasks
