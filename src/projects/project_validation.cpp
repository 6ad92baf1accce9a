// The rules for a project's editable texts before they are stored.
#include "projects/project_validation.h"

#include "base/white_space.h"

namespace palvo::projects {

ProjectResult<std::string> normalize_project_name(std::string name)
{
    auto trimmed = trim_white_space(name);
    if (trimmed.empty())
        return std::unexpected(ProjectError::validation("Project name is required."));
    return std::string(trimmed);
}

std::optional<std::string> normalize_optional_text(std::optional<std::string> text)
{
    if (!text)
        return std::nullopt;
    auto trimmed = trim_white_space(*text);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

} // namespace palvo::projects
