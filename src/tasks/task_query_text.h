#pragma once

#include "tasks/task.h"

#include <cstdint>
#include <span>

namespace palvo::db {
class QueryBuilder;
}

namespace palvo::tasks {

// Appends " WHERE " and the filter's conditions, in a fixed order joined by " AND ":
// deletion (always), completion, has-due, due from (inclusive), due before
// (exclusive), priorities, projects. Absent values and empty lists add nothing.
void push_task_filters(db::QueryBuilder& query, TaskFilters const& filters);

// Appends " IN (", one bound id per element separated by ", ", and ")".
void push_id_list(db::QueryBuilder& query, std::span<std::int64_t const> ids);

} // namespace palvo::tasks
