#pragma once

#include "base/error.h"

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

// The same steps for callers that word their own errors: the step that failed
// ("failed to {step} {path}" names it), the path it concerned and its errno.
struct FileStepFailure {
    std::string_view step;
    std::filesystem::path path;
    int errnum;
};

// Writes all the bytes to the descriptor, or fails with errno.
using WriteBytes = std::function<std::expected<void, int>(int fd, std::string_view bytes)>;
std::expected<void, int> write_all_bytes(int fd, std::string_view bytes);

std::expected<void, FileStepFailure> make_private_folders(std::filesystem::path const& folder);

// write_file_atomically up to and including the rename, with the writing step
// replaceable (a test makes it fail halfway); the folder is not flushed.
std::expected<void, FileStepFailure> replace_file_content(std::filesystem::path const& file,
    std::string_view content, mode_t mode = 0600, WriteBytes const& write = write_all_bytes);

// Flushes a folder so that a rename in it survives a crash; fails with errno.
std::expected<void, int> sync_folder(std::filesystem::path const& folder);

} // namespace palvo::shell
