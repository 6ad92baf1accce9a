#pragma once

#include "projects/project_error.h"

#include <optional>
#include <string>

namespace palvo::projects {

// The name without the Unicode White_Space characters at either end;
// "Project name is required." when nothing is left.
ProjectResult<std::string> normalize_project_name(std::string name);

// A colour or an icon: trimmed alike; absent when it was absent or nothing is left.
// Any other text is kept as it is: no form is asked of either.
std::optional<std::string> normalize_optional_text(std::optional<std::string> text);

} // namespace palvo::projects
