#pragma once

#include "base/file_step_failure.h"

#include <expected>
#include <filesystem>

namespace palvo {

// Creates the folder and its missing parents like mkdir -p, each one new with mode
// 0700; folders that exist are left as they are, and the empty path is the current
// folder. Fails with the step "create" (with ENOTDIR when something other than a
// folder is at the path) or "read".
std::expected<void, FileStepFailure> make_private_folders(std::filesystem::path const& folder);

} // namespace palvo
