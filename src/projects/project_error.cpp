// What a failed project command answers: the code and the text the page shows.
#include "projects/project_error.h"

#include <fmt/format.h>

namespace palvo::projects {

// Turns the internal error into the code and text a command answers, by visiting its variant with
// one overload per kind. Validation gives up its message unchanged; the others build a new text,
// so a missing project 7 becomes "project 7 was not found". A new alternative that no overload
// accepts fails to compile.
ProjectCommandError project_error_to_command_error(ProjectError error)
{
    struct Convert {
        ProjectCommandError operator()(ProjectError::Validation& validation) const
        {
            return { ProjectCommandErrorCode::Validation, std::move(validation.message) };
        }
        ProjectCommandError operator()(ProjectError::NotFound const& not_found) const
        {
            return { ProjectCommandErrorCode::NotFound,
                fmt::format("project {} was not found", not_found.id) };
        }
        ProjectCommandError operator()(settings::SettingsError const& settings) const
        {
            return { ProjectCommandErrorCode::Settings,
                fmt::format("settings error: {}", settings.message()) };
        }
        ProjectCommandError operator()(db::DatabaseError const& database) const
        {
            return { ProjectCommandErrorCode::Database, fmt::format("database error: {}", database.message) };
        }
    };
    // `error` is a non-const parameter, so value() yields the mutable variant that the Validation&
    // overload needs in order to move the message out.
    return std::visit(Convert {}, error.value());
}

} // namespace palvo::projects
