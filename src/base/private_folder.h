#pragma once

#include "base/error.h"
#include "base/file_step_failure.h"

#include <filesystem>

namespace palvo {

// Creates the folder and its missing parents like mkdir -p, each one new with mode
// 0700; folders that exist are left as they are, and the empty path is the current
// folder. Fails with the step "create" (with ENOTDIR when something other than a
// folder is at the path) or "read".
Expected<void, FileStepFailure> make_private_folders(std::filesystem::path const& folder);

// make_private_folders worded: "failed to create {folder}: not a folder", or the failed
// step's "failed to {step} {path}: {message}".
Expected<void> create_private_folders(std::filesystem::path const& folder);

} // namespace palvo
