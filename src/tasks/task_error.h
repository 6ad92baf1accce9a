#pragma once

#include "db/database_error.h"
#include "tasks/task.h"

#include <string>
#include <variant>

namespace palvo::tasks {

// The internal error of the task operations; a command turns it into its
// TaskCommandError just before it answers.
class TaskError {
public:
    struct Validation {
        std::string message;
        bool operator==(Validation const&) const = default;
    };
    struct NotFound {
        TaskId id;
        bool operator==(NotFound const&) const = default;
    };

    // Lets TRY carry a database failure up as what it is.
    TaskError(db::DatabaseError error)
        : m_value(std::move(error))
    { }
    // Validation errors are made by name, never by conversion.
    static TaskError validation(std::string message)
    {
        return TaskError { Validation { std::move(message) } };
    }
    static TaskError not_found(TaskId id) { return TaskError { NotFound { id } }; }

    std::variant<Validation, NotFound, db::DatabaseError> const& value() const { return m_value; }
    bool operator==(TaskError const&) const = default;

private:
    explicit TaskError(Validation value)
        : m_value(std::move(value))
    { }
    explicit TaskError(NotFound value)
        : m_value(value)
    { }

    std::variant<Validation, NotFound, db::DatabaseError> m_value;
};

template<typename T> using TaskResult = Expected<T, TaskError>;

// validation: the text unchanged; not found: "task {} was not found"; database:
// "database error: {}" around the pool's text.
TaskCommandError task_error_to_command_error(TaskError const& error);

} // namespace palvo::tasks
