#pragma once

#include "tasks/task.h"
#include "tasks/task_error.h"

#include <cstdint>
#include <span>
#include <string>

namespace palvo::db {
class Connection;
}

namespace palvo::tasks {

inline constexpr std::int32_t lowest_task_priority = 1;
inline constexpr std::int32_t highest_task_priority = 5;

// The title without the Unicode White_Space characters at either end;
// "Task title is required." when nothing is left.
TaskResult<std::string> normalize_task_title(std::string title);

// 1 to 5 pass; anything else: "Task priority must be between 1 and 5."
TaskResult<void> validate_task_priority(std::int32_t priority);

// Inside the caller's write transaction, on its connection's thread. A repeated id fails with
// the duplicate message before any statement; an empty list passes without one;
// otherwise one COUNT of the active projects among the ids decides.
TaskResult<void> validate_task_project_ids(db::Connection& connection, std::span<ProjectId const> ids);

} // namespace palvo::tasks
