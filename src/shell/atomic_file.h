#pragma once

#include "base/error.h"

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace palvo::shell {

// Creates the folder and its missing parents, each one new with mode 0700.
Expected<void> create_private_folders(std::filesystem::path const& folder);

// Replaces the file's content at once: a temporary file in the same folder is written,
// flushed to disk and renamed over it, then the folder is flushed. A crash or a failure
// on the way leaves the old file as it was, and no temporary file stays behind.
Expected<void> write_file_atomically(
    std::filesystem::path const& file, std::string_view content, mode_t mode = 0600);

} // namespace palvo::shell
