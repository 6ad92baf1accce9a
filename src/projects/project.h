#pragma once

#include "tasks/task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace palvo::projects {

using tasks::Instant;

// A project as the pages see it; field order is the JSON key order.
struct Project {
    ProjectId id { 0 };
    std::string name;
    std::optional<std::string> color;
    std::optional<std::string> icon;
    std::optional<Instant> deleted_at;
    Instant created_at { 0 };
    Instant updated_at { 0 };
    std::int64_t task_count { 0 }; // member tasks that are not deleted
    bool operator==(Project const&) const = default;
};

struct CreateProjectInput {
    std::string name;
    std::optional<std::string> color;
    std::optional<std::string> icon;
    bool operator==(CreateProjectInput const&) const = default;
};

struct UpdateProjectInput {
    std::string name;
    std::optional<std::string> color; // absent clears the stored colour
    std::optional<std::string> icon;
    bool operator==(UpdateProjectInput const&) const = default;
};

struct ListProjectsInput {
    bool deleted { false };
    bool operator==(ListProjectsInput const&) const = default;
};

struct ReorderProjectsInput {
    std::vector<ProjectId> project_ids;
    bool operator==(ReorderProjectsInput const&) const = default;
};

// The position is the code: validation, not_found, settings, database.
enum class ProjectCommandErrorCode {
    Validation,
    NotFound,
    Settings,
    Database,
};

struct ProjectCommandError {
    ProjectCommandErrorCode code;
    std::string message;
    bool operator==(ProjectCommandError const&) const = default;
};

} // namespace palvo::projects
