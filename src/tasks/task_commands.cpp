// The task command bodies: check, write, read back, emit, answer.
//
// A changing call runs through three phases:
//   checking      no statement yet; a failure costs no database work
//   transaction   BEGIN IMMEDIATE .. COMMIT on one lent connection, in one trip to its
//                 thread; any failure rolls back there and nothing is stored
//   after commit  the read-back runs on the same lent connection, outside the transaction,
//                 in one more trip; then the events go out, then the answer. A failed
//                 read-back answers the failure and emits nothing, although the change
//                 stays stored.
// The three state commands have no transaction: one UPDATE on a lent connection is their
// write, and the read-back follows it there in the same trip.
#include "tasks/task_commands.h"

#include "base/try.h"
#include "db/connection.h"
#include "db/pool.h"
#include "db/write_transaction.h"
#include "events/emitters.h"
#include "tasks/task_error.h"
#include "tasks/task_memberships.h"
#include "tasks/task_queries.h"
#include "tasks/task_validation.h"

#include <utility>

namespace palvo::tasks {

namespace {

// The single-column writes of the state commands; a COALESCE keeps an instant already set.
constexpr db::SqlText complete_statement
    = "UPDATE tasks\n"
      "                SET completed_at = COALESCE(completed_at, unixepoch())\n"
      "                WHERE id = ?";
constexpr db::SqlText reopen_statement = "UPDATE tasks\n"
                                         "                SET completed_at = NULL\n"
                                         "                WHERE id = ?";
constexpr db::SqlText delete_statement = "UPDATE tasks\n"
                                         "            SET deleted_at = COALESCE(deleted_at, unixepoch())\n"
                                         "            WHERE id = ?";
constexpr db::SqlText restore_statement = "UPDATE tasks\n"
                                          "            SET deleted_at = NULL\n"
                                          "            WHERE id = ?";

enum class Announce {
    Tasks,
    TasksAndProjects,
};

Expected<Task, TaskCommandError> answer(shell::App& app, TaskResult<Task> task, Announce announce)
{
    if (!task)
        return std::unexpected(task_error_to_command_error(task.error()));
    events::emit_tasks_changed(app);
    if (announce == Announce::TasksAndProjects)
        events::emit_projects_changed(app);
    return std::move(*task);
}

// The transaction of create_task, in one trip.
TaskResult<TaskId> insert_task(
    db::PooledConnection& connection, CreateTaskInput const& input, std::string const& title)
{
    return db::WriteTransaction::run(connection, [&](db::Connection& open) -> TaskResult<TaskId> {
        TRY(validate_task_project_ids(open, input.project_ids));
        db::ExecuteResult inserted;
        if (input.priority) {
            TRY(validate_task_priority(*input.priority));
            inserted = TRY(open.execute(db::Query {
                "INSERT INTO tasks (title, description, priority, due_at, completed_at)\n"
                "                    VALUES (?, ?, ?, ?, CASE WHEN ? THEN unixepoch() ELSE NULL END)",
                { title, db::optional_value(input.description), *input.priority,
                    db::optional_value(input.due_at), input.completed } }));
        } else {
            inserted = TRY(
                open.execute(db::Query { "INSERT INTO tasks (title, description, due_at, completed_at)\n"
                                         "                VALUES (?, ?, ?, CASE WHEN ? THEN unixepoch() "
                                         "ELSE NULL END)",
                    { title, db::optional_value(input.description), db::optional_value(input.due_at),
                        input.completed } }));
        }
        TaskId id = inserted.last_insert_id;
        TRY(replace_task_projects(open, id, input.project_ids));
        return id;
    });
}

// The transaction of update_task, in one trip.
TaskResult<void> write_task(
    db::PooledConnection& connection, TaskId id, UpdateTaskInput const& input, std::string const& title)
{
    return db::WriteTransaction::run(connection, [&](db::Connection& open) -> TaskResult<void> {
        TRY(validate_task_project_ids(open, input.project_ids));
        auto updated
            = TRY(open.execute(db::Query { "UPDATE tasks\n"
                                           "            SET title = ?, description = ?, priority = ?, "
                                           "due_at = ?,\n"
                                           "                completed_at = CASE\n"
                                           "                    WHEN ? THEN COALESCE(completed_at, "
                                           "unixepoch())\n"
                                           "                    ELSE NULL\n"
                                           "                END\n"
                                           "            WHERE id = ?",
                { title, db::optional_value(input.description), input.priority,
                    db::optional_value(input.due_at), input.completed, id } }));
        if (updated.rows_affected == 0)
            return std::unexpected(TaskError::not_found(id));
        TRY(replace_task_projects(open, id, input.project_ids));
        return {};
    });
}

// After the commit, on the connection that wrote: it sees the committed change like any other.
TaskResult<Task> read_back(db::PooledConnection& connection, TaskId id)
{
    return connection.run([id](db::Connection& open) { return get_task_by_id(open, id); });
}

TaskResult<Task> create(db::Pool& pool, CreateTaskInput input)
{
    auto title = TRY(normalize_task_title(std::move(input.title)));
    auto connection = TRY(pool.acquire());
    auto id = TRY(insert_task(connection, input, title));
    return read_back(connection, id);
}

TaskResult<Task> update(db::Pool& pool, TaskId id, UpdateTaskInput input)
{
    auto title = TRY(normalize_task_title(std::move(input.title)));
    TRY(validate_task_priority(input.priority));
    auto connection = TRY(pool.acquire());
    TRY(write_task(connection, id, input, title));
    return read_back(connection, id);
}

// One UPDATE of one column by id outside any transaction, then the read-back, in one trip.
TaskResult<Task> change_column(db::Pool& pool, TaskId id, db::SqlText statement)
{
    auto connection = TRY(pool.acquire());
    return connection.run([&](db::Connection& open) -> TaskResult<Task> {
        auto changed = TRY(open.execute(db::Query { statement, { id } }));
        if (changed.rows_affected == 0)
            return std::unexpected(TaskError::not_found(id));
        return get_task_by_id(open, id);
    });
}

} // namespace

Expected<Task, TaskCommandError> create_task(shell::App& app, db::Pool& database, CreateTaskInput input)
{
    return answer(app, create(database, std::move(input)), Announce::TasksAndProjects);
}

Expected<Task, TaskCommandError> get_task(db::Pool& database, TaskId id)
{
    auto task = get_task_by_id(database, id);
    if (!task)
        return std::unexpected(task_error_to_command_error(task.error()));
    return std::move(*task);
}

Expected<Task, TaskCommandError> update_task(
    shell::App& app, db::Pool& database, TaskId id, UpdateTaskInput input)
{
    return answer(app, update(database, id, std::move(input)), Announce::TasksAndProjects);
}

Expected<Task, TaskCommandError> set_task_completed(
    shell::App& app, db::Pool& database, TaskId id, bool completed)
{
    auto task = change_column(database, id, completed ? complete_statement : reopen_statement);
    return answer(app, std::move(task), Announce::Tasks);
}

Expected<Task, TaskCommandError> delete_task(shell::App& app, db::Pool& database, TaskId id)
{
    return answer(app, change_column(database, id, delete_statement), Announce::TasksAndProjects);
}

Expected<Task, TaskCommandError> restore_task(shell::App& app, db::Pool& database, TaskId id)
{
    return answer(app, change_column(database, id, restore_statement), Announce::TasksAndProjects);
}

Expected<std::vector<Task>, TaskCommandError> list_tasks(db::Pool& database, TaskFilters filters)
{
    auto tasks = query_tasks(database, filters);
    if (!tasks)
        return std::unexpected(task_error_to_command_error(tasks.error()));
    return std::move(*tasks);
}

} // namespace palvo::tasks
