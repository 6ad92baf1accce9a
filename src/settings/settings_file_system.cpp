// System calls for "settings.yaml": open/read (a folder at the path is an error,
// not an empty file), the writability check, and the replace-by-rename save.
#include "settings/settings_file_system.h"

#include "base/log.h"
#include "base/system_error.h"
#include "base/unique_fd.h"
#include "settings/log_target.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::settings {

namespace {

std::unexpected<int> last_error()
{
    return std::unexpected(errno);
}

// The file the save must replace: a symbolic link's target, so the link stays.
std::filesystem::path replacement_target(std::filesystem::path const& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return path;
    return resolved;
}

} // namespace

std::expected<std::optional<std::string>, int> read_whole_file(std::filesystem::path const& path)
{
    // O_NONBLOCK: a FIFO at the path must not hang the caller; regular files ignore it.
    UniqueFd fd { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    if (!fd) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::optional<std::string> {};
        return last_error();
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        auto count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return last_error();
        }
        if (count == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

std::expected<void, int> check_file_writable(std::filesystem::path const& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::expected<void, int> {} : last_error();
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return std::unexpected(EACCES);
    UniqueFd probe { ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK) };
    if (!probe)
        return last_error();
    return {};
}

std::expected<void, int> replace_settings_file(
    std::filesystem::path const& path, std::string_view content, shell::WriteBytes const& write)
{
    auto target = replacement_target(path);
    if (auto replaced = shell::replace_file_content(target, content, 0600, write); !replaced)
        return std::unexpected(replaced.error().errnum);
    auto folder = target.parent_path();
    if (auto synced = shell::sync_folder(folder); !synced)
        log::warn(log_target, "Failed to sync settings folder {}: {}", folder.string(),
            os_error_text(synced.error()));
    return {};
}

} // namespace palvo::settings
