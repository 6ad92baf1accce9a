#pragma once

#include "base/error.h"
#include "db/database_error.h"
#include "projects/project.h"
#include "settings/settings_error.h"

#include <string>
#include <variant>

namespace palvo::projects {

// The internal error of the project operations; a command turns it into its
// ProjectCommandError just before it answers. The variant's position is the code.
class ProjectError {
public:
    struct Validation {
        std::string message;
    };
    struct NotFound {
        ProjectId id;
    };
    using Value = std::variant<Validation, NotFound, settings::SettingsError, db::DatabaseError>;

    // Let TRY carry settings and database failures up as what they are.
    ProjectError(settings::SettingsError error)
        : m_value(std::move(error))
    { }
    ProjectError(db::DatabaseError error)
        : m_value(std::move(error))
    { }
    // Validation errors are made by name, never by conversion.
    static ProjectError validation(std::string message)
    {
        return ProjectError { Validation { std::move(message) } };
    }
    static ProjectError not_found(ProjectId id) { return ProjectError { NotFound { id } }; }

    Value const& value() const { return m_value; }
    Value& value() { return m_value; }

private:
    explicit ProjectError(Validation value)
        : m_value(std::move(value))
    { }
    explicit ProjectError(NotFound value)
        : m_value(value)
    { }

    Value m_value;
};

template<typename T> using ProjectResult = Expected<T, ProjectError>;

// validation: the text unchanged; not found: "project {} was not found"; settings:
// "settings error: {}" around the settings error's text; database: "database error: {}"
// around the pool's text.
ProjectCommandError project_error_to_command_error(ProjectError error);

} // namespace palvo::projects
