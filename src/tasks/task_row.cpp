// Reading a task row into the record the pages see.
#include "tasks/task_row.h"

#include "base/try.h"
#include "db/row.h"

namespace palvo::tasks {

// Copies one result row into a Task and stops at the first column that cannot be read. Each SELECT
// feeding it must therefore name all nine columns; those that may be NULL are read as optionals,
// the others are not.
db::Result<Task> task_from_row(db::Row const& row)
{
    Task task;
    task.id = TRY(row.get<TaskId>("id"));
    task.title = TRY(row.get<std::string>("title"));
    task.description = TRY(row.get<std::optional<std::string>>("description"));
    task.priority = TRY(row.get<std::int32_t>("priority"));
    task.due_at = TRY(row.get<std::optional<Instant>>("due_at"));
    task.completed_at = TRY(row.get<std::optional<Instant>>("completed_at"));
    task.deleted_at = TRY(row.get<std::optional<Instant>>("deleted_at"));
    task.created_at = TRY(row.get<Instant>("created_at"));
    task.updated_at = TRY(row.get<Instant>("updated_at"));
    return task;
}

} // namespace palvo::tasks
