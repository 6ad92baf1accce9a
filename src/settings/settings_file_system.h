#pragma once

#include "shell/atomic_file.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The file operations of the settings service beyond the shell's atomic writing.
// Failures are errno values; the service decides which path each one names.
namespace palvo::settings {

// The largest settings file that is read; a hand-written one is a few kilobytes.
inline constexpr std::size_t max_settings_file_bytes = 16 * 1024 * 1024;

// The whole content of a file; nullopt when it or a folder on its path does not
// exist (ENOENT, ENOTDIR). A folder at the path fails with EISDIR, a file larger
// than max_settings_file_bytes with EFBIG.
std::expected<std::optional<std::string>, int> read_whole_file(std::filesystem::path const&);

// Where a save of the file lands: the path itself, or where its symbolic links
// lead (so that the links stay), when that is a regular file or nothing yet.
// Anything else would be replaced by a regular file: a folder fails with EISDIR,
// a device, FIFO or socket with EPERM, a loop of links with ELOOP.
std::expected<std::filesystem::path, int> replacement_target(std::filesystem::path const&);

// Fails with EACCES when the existing file may not be written (no write bit at
// all, which binds even a superuser here, or the system refuses to open it for
// writing); a missing file is fine. Renaming over the file would not ask.
std::expected<void, int> check_file_writable(std::filesystem::path const&);

// Replaces the file's content as one step with a 0600 file; the caller passes
// the replacement_target. On failure the old file is untouched
// and no temporary file remains; a failed folder flush after the rename is only
// logged, since the new content is in place by then.
std::expected<void, int> replace_settings_file(
    std::filesystem::path const&, std::string_view content, shell::WriteBytes const& write);

} // namespace palvo::settings
