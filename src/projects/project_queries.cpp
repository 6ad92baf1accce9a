// The read side of the projects: the two lists, one project, and the sort by the
// user's stored order.
#include "projects/project_queries.h"

#include "base/try.h"
#include "db/connection.h"
#include "db/pool.h"
#include "projects/project_row.h"

#include <array>
#include <unordered_map>
#include <utility>

namespace palvo::projects {

namespace {

// The three statements share their head; each is joined into one constant text when
// the program is compiled. A project's count is its membership rows, counted on the
// membership index without reading a task, less the rows of its deleted tasks, which
// the index of deleted tasks finds (CROSS JOIN keeps that index the outer loop). Every
// membership names an existing task: foreign keys hold and no task row is ever removed.
constexpr char select_head[]
    = "\n            SELECT\n"
      "                p.id,\n"
      "                p.name,\n"
      "                p.color,\n"
      "                p.icon,\n"
      "                p.deleted_at,\n"
      "                p.created_at,\n"
      "                p.updated_at,\n"
      "                (SELECT COUNT(*) FROM task_projects tp WHERE tp.project_id = p.id)\n"
      "                    - COALESCE(gone.count, 0) AS task_count\n"
      "            FROM projects p\n"
      "            LEFT JOIN (\n"
      "                SELECT tp.project_id, COUNT(*) AS count\n"
      "                FROM tasks t CROSS JOIN task_projects tp ON tp.task_id = t.id\n"
      "                WHERE t.deleted_at IS NOT NULL\n"
      "                GROUP BY tp.project_id\n"
      "            ) gone ON gone.project_id = p.id\n"
      "            WHERE p.";

template<std::size_t Tail> consteval auto with_head(char const (&tail)[Tail])
{
    constexpr std::size_t head = sizeof(select_head) - 1;
    std::array<char, head + Tail> text {};
    for (std::size_t i = 0; i < head; ++i)
        text[i] = select_head[i];
    for (std::size_t i = 0; i < Tail; ++i)
        text[head + i] = tail[i];
    return text;
}

constexpr auto active_list_text = with_head("deleted_at IS NULL\n"
                                            "            ORDER BY p.created_at, p.id");
constexpr auto deleted_list_text = with_head("deleted_at IS NOT NULL\n"
                                             "            ORDER BY p.created_at, p.id");
constexpr auto one_project_text = with_head("id = ?");

constexpr db::SqlText active_list_statement = active_list_text.data();
constexpr db::SqlText deleted_list_statement = deleted_list_text.data();
constexpr db::SqlText one_project_statement = one_project_text.data();

// On the pool or on a connection in a job on its thread: both fetch alike.
template<typename Source> ProjectResult<Project> fetch_project(Source& source, ProjectId id)
{
    auto row = TRY(source.fetch_optional(db::Query { one_project_statement, { id } }));
    if (!row)
        return std::unexpected(ProjectError::not_found(id));
    return TRY(project_from_row(*row));
}

db::SqlText list_statement(Deleted deleted)
{
    return deleted == Deleted::Yes ? deleted_list_statement : active_list_statement;
}

} // namespace

std::string_view project_list_statement(Deleted deleted)
{
    return list_statement(deleted).text();
}

db::Result<std::vector<Project>> query_projects(db::Pool& pool, Deleted deleted)
{
    auto rows = TRY(pool.fetch_all(db::Query { list_statement(deleted) }));
    std::vector<Project> projects;
    projects.reserve(rows.size());
    for (auto const& row : rows)
        projects.push_back(TRY(project_from_row(row)));
    return projects;
}

ProjectResult<Project> get_project_by_id(db::Pool& pool, ProjectId id)
{
    return fetch_project(pool, id);
}

ProjectResult<Project> get_project_by_id(db::Connection& connection, ProjectId id)
{
    return fetch_project(connection, id);
}

std::vector<Project> sort_projects_by_order(std::vector<Project> projects, std::span<ProjectId const> order)
{
    // Id to the project's place in the list; a taken project leaves the map.
    std::unordered_map<ProjectId, std::size_t> untaken;
    untaken.reserve(projects.size());
    for (std::size_t i = 0; i < projects.size(); ++i)
        untaken.emplace(projects[i].id, i);

    std::vector<Project> sorted;
    sorted.reserve(projects.size());
    for (auto id : order) {
        auto found = untaken.find(id);
        if (found == untaken.end())
            continue;
        sorted.push_back(std::move(projects[found->second]));
        untaken.erase(found);
    }
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (untaken.contains(projects[i].id))
            sorted.push_back(std::move(projects[i]));
    return sorted;
}

} // namespace palvo::projects
