#pragma once

#include "base/atomic_file.h"
#include "base/error.h"

#include <filesystem>
#include <string_view>

// The file operations of the settings service beyond the shell's atomic writing
// and base's bounded reading (read_whole_file).
// Failures are errno values; the service decides which path each one names.
namespace palvo::settings {

// Where a save of the file lands: the path itself, or where its symbolic links
// lead (so that the links stay), when that is a regular file or nothing yet.
// Anything else would be replaced by a regular file: a folder fails with EISDIR,
// a device, FIFO or socket with EPERM, a loop of links with ELOOP.
Expected<std::filesystem::path, int> replacement_target(std::filesystem::path const&);

// Fails with EACCES when the existing file may not be written (no write bit at
// all, which binds even a superuser here, or the system refuses to open it for
// writing); a missing file is fine. Renaming over the file would not ask.
Expected<void, int> check_file_writable(std::filesystem::path const&);

// Replaces the file's content as one step with a 0600 file; the caller passes
// the replacement_target. On failure the old file is untouched
// and no temporary file remains; a failed folder flush after the rename is only
// logged, since the new content is in place by then.
Expected<void, int> replace_settings_file(
    std::filesystem::path const&, std::string_view content, WriteBytes const& write);

} // namespace palvo::settings
