// The project command bodies: check, write, read back, emit, answer.
//
// create, delete and restore run through three phases:
//   checking      no statement yet; a blank name costs no database work
//   transaction   BEGIN IMMEDIATE .. COMMIT on one lent connection, in one trip to
//                 its thread: the row change, the read-back on that same connection,
//                 then the stored order under the settings lock (database write lock
//                 first, settings lock second, never the other way; no statement runs
//                 while it is held). Any failure rolls the rows back; an order already
//                 written stays, and the next active list repairs it.
//   after commit  the events go out, then the answer.
// update has no transaction: one UPDATE on the pool, then the read-back on the pool.
// list and reorder query first, outside any transaction, and take the settings lock
// afterwards, never during a statement.
#include "projects/project_commands.h"

#include "base/try.h"
#include "db/connection.h"
#include "db/pool.h"
#include "db/write_transaction.h"
#include "events/emitters.h"
#include "projects/project_error.h"
#include "projects/project_order.h"
#include "projects/project_queries.h"
#include "projects/project_validation.h"
#include "settings/settings_service.h"

#include <set>
#include <utility>

namespace palvo::projects {

namespace {

constexpr db::SqlText insert_statement = "INSERT INTO projects (name, color, icon)\n"
                                         "            VALUES (?, ?, ?)";
constexpr db::SqlText update_statement = "UPDATE projects\n"
                                         "            SET name = ?, color = ?, icon = ?\n"
                                         "            WHERE id = ? AND deleted_at IS NULL";
constexpr db::SqlText delete_statement = "UPDATE projects\n"
                                         "            SET deleted_at = COALESCE(deleted_at, unixepoch())\n"
                                         "            WHERE id = ?";
constexpr db::SqlText delete_memberships_statement = "DELETE FROM task_projects WHERE project_id = ?";
constexpr db::SqlText restore_statement = "UPDATE projects\n"
                                          "            SET deleted_at = NULL\n"
                                          "            WHERE id = ?";

enum class Announce {
    Nothing,
    Projects,
    ProjectsAndTasks,
};

// Only a call that succeeded emits, and only once its change is read back.
template<typename T> ProjectAnswer<T> answer(shell::App* app, ProjectResult<T> result, Announce what)
{
    if (!result)
        return std::unexpected(project_error_to_command_error(std::move(result).error()));
    if (what != Announce::Nothing)
        events::emit_projects_changed(*app);
    if (what == Announce::ProjectsAndTasks)
        events::emit_tasks_changed(*app);
    return std::move(*result);
}

ProjectResult<Project> create(db::Pool& pool, settings::SettingsService& settings, CreateProjectInput input)
{
    auto name = TRY(normalize_project_name(std::move(input.name)));
    auto color = normalize_optional_text(std::move(input.color));
    auto icon = normalize_optional_text(std::move(input.icon));

    auto connection = TRY(pool.acquire());
    return db::WriteTransaction::run(connection, [&](db::Connection& open) -> ProjectResult<Project> {
        auto inserted = TRY(open.execute(
            db::Query { insert_statement, { name, db::optional_value(color), db::optional_value(icon) } }));
        auto project = TRY(get_project_by_id(open, inserted.last_insert_id));
        TRY(append_project_order(settings, project.id));
        return project;
    });
}

ProjectResult<Project> update(db::Pool& pool, ProjectId id, UpdateProjectInput input)
{
    auto name = TRY(normalize_project_name(std::move(input.name)));
    auto color = normalize_optional_text(std::move(input.color));
    auto icon = normalize_optional_text(std::move(input.icon));

    auto changed = TRY(pool.execute(
        db::Query { update_statement, { name, db::optional_value(color), db::optional_value(icon), id } }));
    if (changed.rows_affected == 0)
        return std::unexpected(ProjectError::not_found(id));
    return get_project_by_id(pool, id);
}

// The order change each of delete and restore makes just before its commit.
using OrderChange = ProjectResult<void> (*)(settings::SettingsService&, ProjectId);

// delete and restore: one UPDATE by id, `more` (further statements), the read-back,
// the order change and the commit, all on one connection in one transaction, in one
// trip to its thread.
template<typename More>
ProjectResult<Project> change_state(db::Pool& pool, settings::SettingsService& settings, ProjectId id,
    db::SqlText statement, More more, OrderChange order_change)
{
    auto connection = TRY(pool.acquire());
    return db::WriteTransaction::run(connection, [&](db::Connection& open) -> ProjectResult<Project> {
        auto changed = TRY(open.execute(db::Query { statement, { id } }));
        if (changed.rows_affected == 0)
            return std::unexpected(ProjectError::not_found(id));
        TRY(more(open));
        auto project = TRY(get_project_by_id(open, id));
        TRY(order_change(settings, id));
        return project;
    });
}

ProjectResult<std::vector<Project>> list_active(
    db::Pool& pool, settings::SettingsService& settings, std::function<void()> const& after_query)
{
    // Read before the query: a write seen later in the hold came after the snapshot.
    auto writes_seen = settings.write_count();
    auto active = TRY(query_projects(pool, Deleted::No));
    if (after_query)
        after_query();
    return sort_and_repair_project_order(settings, std::move(active), writes_seen);
}

ProjectResult<std::vector<Project>> reorder(
    db::Pool& pool, settings::SettingsService& settings, std::vector<ProjectId> const& order)
{
    auto active = TRY(query_projects(pool, Deleted::No));
    std::set<ProjectId> const wanted(order.begin(), order.end());
    if (wanted.size() != order.size())
        return std::unexpected(ProjectError::validation("Project order contains duplicate project IDs."));
    std::set<ProjectId> present;
    for (auto const& project : active)
        present.insert(project.id);
    if (wanted != present)
        return std::unexpected(
            ProjectError::validation("Project order must include each active project exactly once."));
    TRY(write_project_order(settings, order));
    return sort_projects_by_order(std::move(active), order);
}

} // namespace

ProjectAnswer<Project> create_project(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, CreateProjectInput input)
{
    return answer(&app, create(database, settings, std::move(input)), Announce::Projects);
}

ProjectAnswer<Project> update_project(
    shell::App& app, db::Pool& database, settings::SettingsService&, ProjectId id, UpdateProjectInput input)
{
    return answer(&app, update(database, id, std::move(input)), Announce::Projects);
}

ProjectAnswer<std::vector<Project>> list_projects(
    db::Pool& database, settings::SettingsService& settings, ListProjectsInput input)
{
    if (input.deleted) // the settings file is neither read nor written
        return answer<std::vector<Project>>(
            nullptr, query_projects(database, Deleted::Yes), Announce::Nothing);
    return list_active_projects(database, settings, nullptr);
}

ProjectAnswer<std::vector<Project>> list_active_projects(
    db::Pool& database, settings::SettingsService& settings, std::function<void()> const& after_query)
{
    return answer(nullptr, list_active(database, settings, after_query), Announce::Nothing);
}

ProjectAnswer<Project> delete_project(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, ProjectId id)
{
    auto drop_memberships = [id](db::Connection& connection) -> db::Result<void> {
        TRY(connection.execute(db::Query { delete_memberships_statement, { id } }));
        return {};
    };
    auto project
        = change_state(database, settings, id, delete_statement, drop_memberships, remove_from_project_order);
    return answer(&app, std::move(project), Announce::ProjectsAndTasks);
}

ProjectAnswer<Project> restore_project(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, ProjectId id)
{
    auto nothing_more = [](db::Connection&) -> db::Result<void> { return {}; };
    auto project
        = change_state(database, settings, id, restore_statement, nothing_more, append_project_order);
    return answer(&app, std::move(project), Announce::Projects);
}

ProjectAnswer<std::vector<Project>> reorder_projects(
    shell::App& app, db::Pool& database, settings::SettingsService& settings, ReorderProjectsInput input)
{
    return answer(&app, reorder(database, settings, input.project_ids), Announce::Projects);
}

} // namespace palvo::projects
