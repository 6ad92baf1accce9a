#pragma once

#include "base/project_id.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace palvo::tasks {

using TaskId = std::int64_t;
using Instant = std::int64_t; // Unix seconds

// A task as the pages see it; field order is the JSON key order.
struct Task {
    TaskId id { 0 };
    std::string title;
    std::optional<std::string> description;
    std::int32_t priority { 3 };
    std::optional<Instant> due_at;
    std::optional<Instant> completed_at;
    std::optional<Instant> deleted_at;
    Instant created_at { 0 };
    Instant updated_at { 0 };
    std::vector<ProjectId> project_ids; // ascending, each once
    bool operator==(Task const&) const = default;
};

// The "filters" argument of list_tasks; absent and null mean the same for the optionals.
struct TaskFilters {
    std::optional<Instant> due_at_start;
    std::optional<Instant> due_at_end;
    std::optional<bool> has_due;
    std::optional<bool> completed;
    std::optional<bool> deleted; // absent: only tasks that are not deleted
    std::vector<ProjectId> project_ids;
    std::vector<std::int32_t> priorities;
    bool operator==(TaskFilters const&) const = default;
};

struct CreateTaskInput {
    std::string title;
    std::optional<std::string> description;
    std::optional<std::int32_t> priority; // absent: the table default applies
    std::optional<Instant> due_at;
    bool completed { false };
    std::vector<ProjectId> project_ids;
    bool operator==(CreateTaskInput const&) const = default;
};

// A whole replacement of the editable fields, not a patch.
struct UpdateTaskInput {
    std::string title;
    std::optional<std::string> description;
    std::int32_t priority { 3 };
    std::optional<Instant> due_at;
    bool completed { false };
    std::vector<ProjectId> project_ids;
    bool operator==(UpdateTaskInput const&) const = default;
};

enum class TaskCommandErrorCode {
    Validation,
    NotFound,
    Database,
};

// What a failed task command answers with: {"code", "message"}.
struct TaskCommandError {
    TaskCommandErrorCode code;
    std::string message;
    bool operator==(TaskCommandError const&) const = default;
};

} // namespace palvo::tasks
