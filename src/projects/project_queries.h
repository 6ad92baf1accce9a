#pragma once

#include "db/database_error.h"
#include "projects/project.h"
#include "projects/project_error.h"

#include <span>
#include <string_view>
#include <vector>

namespace palvo::db {
class Connection;
class Pool;
} // namespace palvo::db

namespace palvo::projects {

enum class Deleted {
    No, // the active projects
    Yes, // the soft-deleted ones
};

// Any thread. Each read is one statement with the task counts (member tasks that are
// not deleted), never run under the settings lock.

// All active or all soft-deleted projects, by creation instant, then id.
db::Result<std::vector<Project>> query_projects(db::Pool& pool, Deleted deleted);

// The list statement's text as it is sent (the benchmarks time it on the bare C API).
std::string_view project_list_statement(Deleted deleted);

// One project, deleted or not, or not found for that id. On a connection inside a
// transaction (in a job on the connection's own thread) it sees that transaction's own
// uncommitted changes.
ProjectResult<Project> get_project_by_id(db::Pool& pool, ProjectId id);
ProjectResult<Project> get_project_by_id(db::Connection& connection, ProjectId id);

// Every project of the list exactly once: first those the order names, in its sequence
// (the first occurrence of an id wins; unknown ids are skipped), then the rest in the
// list's own order.
std::vector<Project> sort_projects_by_order(std::vector<Project> projects, std::span<ProjectId const> order);

} // namespace palvo::projects
