// What a failed task command answers: the code and the text the page shows.
#include "tasks/task_error.h"

#include <fmt/format.h>

namespace palvo::tasks {

// Turns each kind of task failure into a code and a text by visiting the error's variant with one
// overload per alternative; an alternative that no overload accepts stops the build.
TaskCommandError task_error_to_command_error(TaskError const& error)
{
    struct Convert {
        TaskCommandError operator()(TaskError::Validation const& validation) const
        {
            // Passed on unchanged, so the validators' wording is what the caller gets.
            return { TaskCommandErrorCode::Validation, validation.message };
        }
        TaskCommandError operator()(TaskError::NotFound const& not_found) const
        {
            // Id 42 gives "task 42 was not found".
            return { TaskCommandErrorCode::NotFound, fmt::format("task {} was not found", not_found.id) };
        }
        TaskCommandError operator()(db::DatabaseError const& database) const
        {
            return { TaskCommandErrorCode::Database, fmt::format("database error: {}", database.message) };
        }
    };
    return std::visit(Convert {}, error.value());
}

} // namespace palvo::tasks
