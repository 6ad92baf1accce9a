// The text builders of the task reads: the list's WHERE clause and IN lists.
#include "tasks/task_query_text.h"

#include "db/query_builder.h"

namespace palvo::tasks {

namespace {

// Appends SQL to a caller's QueryBuilder, fixed text through push and values through push_bind, so
// filter values stay out of the text. The task list and its membership sub-select both use
// push_task_filters and so apply the same conditions. Callers keep empty lists away, since these
// would give " IN ()".
template<typename T> void push_in_list(db::QueryBuilder& query, std::span<T const> values)
{
    query.push(" IN (");
    for (bool first = true; auto value : values) {
        if (!first)
            query.push(", ");
        query.push_bind(value);
        first = false;
    }
    query.push(")");
}

} // namespace

void push_id_list(db::QueryBuilder& query, std::span<std::int64_t const> ids)
{
    push_in_list(query, ids);
}

void push_task_filters(db::QueryBuilder& query, TaskFilters const& filters)
{
    query.push(" WHERE ");
    // One deletion condition is always written, so every later one can start with " AND ".
    if (filters.deleted.value_or(false))
        query.push("deleted_at IS NOT NULL");
    else
        query.push("deleted_at IS NULL");
    if (filters.completed) {
        if (*filters.completed)
            query.push(" AND completed_at IS NOT NULL");
        else
            query.push(" AND completed_at IS NULL");
    }
    if (filters.has_due) {
        if (*filters.has_due)
            query.push(" AND due_at IS NOT NULL");
        else
            query.push(" AND due_at IS NULL");
    }
    // From 100 to 200 takes 100 and 199 but not 200; a NULL due_at fails either comparison.
    if (filters.due_at_start)
        query.push(" AND due_at >= ").push_bind(*filters.due_at_start);
    if (filters.due_at_end)
        query.push(" AND due_at < ").push_bind(*filters.due_at_end);
    if (!filters.priorities.empty()) {
        query.push(" AND priority");
        push_in_list(query, std::span<std::int32_t const>(filters.priorities));
    }
    if (!filters.project_ids.empty()) {
        // A sub-select, unlike a join, lists a task once even when it belongs to several of the
        // projects.
        query.push(" AND id IN (SELECT task_id FROM task_projects WHERE project_id");
        push_id_list(query, filters.project_ids);
        query.push(")");
    }
}

} // namespace palvo::tasks
