#pragma once

#include "db/database_error.h"
#include "projects/project.h"

namespace palvo::db {
class Row;
}

namespace palvo::projects {

// A row of the project statements as a Project, its eight columns read by name. A
// missing column or a value of the wrong type is the pool's error; nothing is defaulted.
db::Result<Project> project_from_row(db::Row const& row);

} // namespace palvo::projects
