// Writing a task's project memberships, rewritten whole on every change.
#include "tasks/task_memberships.h"

#include "base/try.h"
#include "db/connection.h"
#include "db/query.h"

namespace palvo::tasks {

// Rewrites a task's project links without comparing old and new: with links 1 and 2 and ids {2,
// 3}, row 2 is deleted and inserted again. An empty span leaves the task with no links.
db::Result<void> replace_task_projects(
    db::Connection& connection, TaskId task_id, std::span<ProjectId const> ids)
{
    TRY(connection.execute(db::Query { "DELETE FROM task_projects WHERE task_id = ?", { task_id } }));
    for (auto project_id : ids)
        TRY(connection.execute(db::Query { "INSERT INTO task_projects (task_id, project_id)\n"
                                           "            VALUES (?, ?)",
            { task_id, project_id } }));
    return {};
}

} // namespace palvo::tasks
