// Reading a project row, with its task count, into the record the pages see.
#include "projects/project_row.h"

#include "base/try.h"
#include "db/row.h"

namespace palvo::projects {

db::Result<Project> project_from_row(db::Row const& row)
{
    Project project;
    project.id = TRY(row.get<ProjectId>("id"));
    project.name = TRY(row.get<std::string>("name"));
    project.color = TRY(row.get<std::optional<std::string>>("color"));
    project.icon = TRY(row.get<std::optional<std::string>>("icon"));
    project.deleted_at = TRY(row.get<std::optional<Instant>>("deleted_at"));
    project.created_at = TRY(row.get<Instant>("created_at"));
    project.updated_at = TRY(row.get<Instant>("updated_at"));
    project.task_count = TRY(row.get<std::int64_t>("task_count"));
    return project;
}

} // namespace palvo::projects
