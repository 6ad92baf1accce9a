// The read side of the task store: one task, the filtered list, their memberships.
#include "tasks/task_queries.h"

#include "base/try.h"
#include "db/connection.h"
#include "db/pool.h"
#include "db/query_builder.h"
#include "tasks/task_query_text.h"
#include "tasks/task_row.h"

#include <algorithm>
#include <utility>

namespace palvo::tasks {

namespace {

std::vector<ProjectId> take_project_ids(TaskProjectIds& memberships, TaskId id)
{
    auto found = memberships.find(id);
    if (found == memberships.end())
        return {};
    auto ids = std::move(found->second);
    memberships.erase(found);
    return ids;
}

// The start of a membership read; the caller appends which tasks, as a condition on task_id.
db::QueryBuilder membership_query()
{
    return db::QueryBuilder { "SELECT task_id, project_id FROM task_projects WHERE task_id" };
}

// The given tasks, one bound value each: for reads of a few known tasks.
db::QueryBuilder memberships_of(std::span<TaskId const> task_ids)
{
    auto query = membership_query();
    push_id_list(query, task_ids);
    return query;
}

// The tasks the filter lists, named by a sub-select of the same filter rather than one
// bound value per task: a list of any length is read with the filter's few values.
db::QueryBuilder memberships_of_listed(TaskFilters const& filters)
{
    auto query = membership_query();
    query.push(" IN (SELECT id FROM tasks");
    push_task_filters(query, filters);
    query.push(")");
    return query;
}

db::QueryBuilder ordered(db::QueryBuilder query)
{
    query.push(" ORDER BY task_id, project_id");
    return query;
}

db::Result<TaskProjectIds> load_memberships(db::Connection& connection, db::QueryBuilder query)
{
    TaskProjectIds memberships;
    for (db::Row const& row : TRY(connection.fetch_all(ordered(std::move(query)).build()))) {
        auto task_id = TRY(row.get<TaskId>("task_id"));
        memberships[task_id].push_back(TRY(row.get<ProjectId>("project_id")));
    }
    return memberships;
}

// The memberships of a whole list, handed to its tasks as the rows stream in: the rows come
// by task id, so one walk along the listed tasks sorted by id (each with its place in the
// list) meets every task's rows in turn, project ids ascending. No map of the whole result
// is built. Rows of a task that came to match the filter between the two statements find
// no listed task and are passed over.
db::Result<void> attach_memberships(
    db::Connection& connection, TaskFilters const& listed_by, std::vector<Task>& tasks)
{
    std::vector<std::pair<TaskId, std::size_t>> by_id;
    by_id.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i)
        by_id.emplace_back(tasks[i].id, i);
    std::ranges::sort(by_id);
    auto next = by_id.begin();
    return connection.for_each_row(
        ordered(memberships_of_listed(listed_by)).build(), [&](db::Row& row) -> db::Result<void> {
            auto task_id = TRY(row.get<TaskId>(std::size_t { 0 }));
            auto project_id = TRY(row.get<ProjectId>(std::size_t { 1 }));
            while (next != by_id.end() && next->first < task_id)
                ++next;
            if (next != by_id.end() && next->first == task_id)
                tasks[next->second].project_ids.push_back(project_id);
            return {};
        });
}

} // namespace

db::Result<TaskProjectIds> load_task_project_ids(db::Pool& pool, std::span<TaskId const> task_ids)
{
    auto connection = TRY(pool.acquire());
    return connection.run([&](db::Connection& open) { return load_task_project_ids(open, task_ids); });
}

db::Result<TaskProjectIds> load_task_project_ids(db::Connection& connection, std::span<TaskId const> task_ids)
{
    return load_memberships(connection, memberships_of(task_ids));
}

// The reads below send both their statements on one connection in one trip to its thread,
// outside any transaction: a change committed between the two still shows in the second only.

TaskResult<Task> get_task_by_id(db::Connection& connection, TaskId id)
{
    auto row = TRY(connection.fetch_optional(
        db::Query { "SELECT id, title, description, priority, due_at, completed_at,\n"
                    "            deleted_at, created_at, updated_at\n"
                    "        FROM tasks\n"
                    "        WHERE id = ?",
            { id } }));
    if (!row)
        return std::unexpected(TaskError::not_found(id));
    auto task = TRY(task_from_row(*row));
    auto memberships = TRY(load_task_project_ids(connection, std::span(&task.id, 1)));
    task.project_ids = take_project_ids(memberships, task.id);
    return task;
}

TaskResult<Task> get_task_by_id(db::Pool& pool, TaskId id)
{
    auto connection = TRY(pool.acquire());
    return connection.run([id](db::Connection& open) { return get_task_by_id(open, id); });
}

db::Result<std::vector<Task>> query_tasks(db::Pool& pool, TaskFilters const& filters)
{
    db::QueryBuilder query { "SELECT id, title, description, priority, due_at, completed_at,\n"
                             "                deleted_at, created_at, updated_at FROM tasks" };
    push_task_filters(query, filters);
    query.push(" ORDER BY due_at IS NULL, due_at ASC, created_at ASC, id ASC");

    auto connection = TRY(pool.acquire());
    return connection.run([&](db::Connection& open) -> db::Result<std::vector<Task>> {
        std::vector<Task> tasks;
        TRY(open.for_each_row(std::move(query).build(), [&](db::Row& row) -> db::Result<void> {
            tasks.push_back(TRY(task_from_row(row)));
            return {};
        }));
        if (tasks.empty())
            return tasks;
        // A listed task that stops matching between the two statements shows no projects.
        TRY(attach_memberships(open, filters, tasks));
        return tasks;
    });
}

} // namespace palvo::tasks
