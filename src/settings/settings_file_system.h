#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The file operations of the settings service. Failures are errno values; the
// service decides which path each one names.
namespace palvo::settings {

// Writes all the bytes to the descriptor, or fails with errno. The service takes
// one of these so that a test can make a write fail halfway.
using WriteBytes = std::function<std::expected<void, int>(int fd, std::string_view bytes)>;

std::expected<void, int> write_all_bytes(int fd, std::string_view bytes);

// The whole content of a file; nullopt when it or a folder on its path does not
// exist (ENOENT, ENOTDIR). A folder at the path fails with EISDIR.
std::expected<std::optional<std::string>, int> read_whole_file(std::filesystem::path const&);

// The folder and every missing folder above it, each created 0700.
std::expected<void, int> create_private_folders(std::filesystem::path const&);

// Fails with EACCES when the existing file may not be written (no write bit at
// all, which binds even a superuser here, or the system refuses to open it for
// writing); a missing file is fine.
std::expected<void, int> check_file_writable(std::filesystem::path const&);

// Replaces the file's content as one step: a 0600 temporary file beside it
// (beside a symbolic link's target), written, synced, renamed over the file, and
// the folder synced. On failure the old file is untouched and no temporary file
// remains.
std::expected<void, int> replace_file_atomically(
    std::filesystem::path const&, std::string_view content, WriteBytes const& write = write_all_bytes);

} // namespace palvo::settings
