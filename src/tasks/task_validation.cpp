// The rules for a task's editable fields before they are stored.
#include "tasks/task_validation.h"

#include "base/try.h"
#include "base/white_space.h"
#include "db/connection.h"
#include "db/query_builder.h"
#include "tasks/task_query_text.h"

#include <fmt/format.h>

#include <set>

namespace palvo::tasks {

// Checks a task's fields one at a time and answers a broken rule with a validation error. Title
// and priority need only their value, while project ids also need a query, whose own failure
// passes up as a database error.
TaskResult<std::string> normalize_task_title(std::string title)
{
    auto trimmed = trim_white_space(title);
    if (trimmed.empty())
        return std::unexpected(TaskError::validation("Task title is required."));
    return std::string(trimmed);
}

TaskResult<void> validate_task_priority(std::int32_t priority)
{
    if (priority < lowest_task_priority || priority > highest_task_priority)
        return std::unexpected(TaskError::validation(fmt::format(
            "Task priority must be between {} and {}.", lowest_task_priority, highest_task_priority)));
    return {};
}

TaskResult<void> validate_task_project_ids(db::Connection& connection, std::span<ProjectId const> ids)
{
    // Duplicates must be caught first: COUNT counts rows, so {3, 3} would give 1 against 2 and be
    // blamed on an inactive project.
    std::set<ProjectId> distinct(ids.begin(), ids.end());
    if (distinct.size() < ids.size())
        return std::unexpected(
            TaskError::validation("Task project memberships contain duplicate project IDs."));
    if (ids.empty())
        return {};

    db::QueryBuilder query { "SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL AND id" };
    push_id_list(query, ids);
    auto row = TRY(connection.fetch_one(std::move(query).build()));
    auto active = TRY(row.get<std::int64_t>(std::size_t { 0 }));
    // Unknown and deleted projects both lower the count: {3, 8} with 8 deleted gives 1, not 2.
    if (active != static_cast<std::int64_t>(ids.size()))
        return std::unexpected(TaskError::validation("Task projects must reference active projects."));
    return {};
}

} // namespace palvo::tasks
