#pragma once

#include "base/error.h"
#include "base/file_step_failure.h"

#include <expected>
#include <filesystem>
#include <functional>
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

// Writes all the bytes to the descriptor, or fails with errno.
using WriteBytes = std::function<std::expected<void, int>(int fd, std::string_view bytes)>;
std::expected<void, int> write_all_bytes(int fd, std::string_view bytes);

// write_file_atomically up to and including the rename, for callers that word their
// own errors, with the writing step replaceable (a test makes it fail halfway); the
// folder is not flushed.
std::expected<void, FileStepFailure> replace_file_content(std::filesystem::path const& file,
    std::string_view content, mode_t mode = 0600, WriteBytes const& write = write_all_bytes);

// Removes what a write of the file left behind when the process was killed mid-way: the
// regular files next to it named as its temporaries are ("<name>.XXXXXX", six letters or
// digits). Links, folders and every other name are left alone; no link is followed.
// A file that cannot be removed is logged and left.
void remove_leftover_temporaries(std::filesystem::path const& file);

// Flushes a folder so that a rename in it survives a crash; fails with errno.
std::expected<void, int> sync_folder(std::filesystem::path const& folder);

} // namespace palvo::shell
