#pragma once

#include "base/error.h"
#include "base/unique_fd.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

// Opening and reading the files a person may have replaced by anything (a FIFO, a
// device, a folder, a link to one of them, a huge file): nothing here blocks and no
// read grows without bound. Failures are errno values; callers name the path.
namespace palvo {

// The largest such file that is read; a hand-written one is a few kilobytes.
inline constexpr std::size_t max_read_file_bytes = 16 * 1024 * 1024;

// How deep the sequences or objects of such a file may nest; ours need four levels.
inline constexpr std::size_t max_read_file_nesting = 128;

// Opens the file with these flags (O_CLOEXEC and O_NONBLOCK are added, so a FIFO
// at the path cannot hang the caller) and keeps it only when it is a regular file,
// links followed: a folder fails with EISDIR, any other kind with EPERM.
Expected<UniqueFd, int> open_regular_file(std::filesystem::path const&, int flags, mode_t mode = 0);

// The whole content of a file of any kind, opened without blocking; nullopt when it
// or a folder on its path does not exist (ENOENT, ENOTDIR). A folder at the path
// fails with EISDIR, more than max_read_file_bytes with EFBIG.
Expected<std::optional<std::string>, int> read_whole_file(std::filesystem::path const&);

// The same for a regular file only; any other kind fails as open_regular_file says.
Expected<std::optional<std::string>, int> read_regular_file(std::filesystem::path const&);

} // namespace palvo
