// System calls for "settings.yaml": where a save lands, the writability check,
// and the replace-by-rename save.
#include "settings/settings_file_system.h"

#include "base/log.h"
#include "base/system_error.h"
#include "base/unique_fd.h"
#include "settings/log_target.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::settings {

namespace {

std::unexpected<int> last_error()
{
    return std::unexpected(errno);
}

} // namespace

Expected<void, int> check_file_writable(std::filesystem::path const& path)
{
    // stat follows symbolic links, so the mode tested below is that of the file a save would
    // replace, not of the link.
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? Expected<void, int> {} : last_error();
    // Tested before the open because a superuser's open succeeds regardless of mode: 0444 stops
    // here with EACCES, while 0200 goes on to the probe.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return std::unexpected(EACCES);
    // Without O_CREAT or O_TRUNC the probe leaves the content alone, and O_NONBLOCK keeps a FIFO
    // with no reader from hanging the call.
    UniqueFd probe { ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK) };
    if (!probe)
        return last_error();
    return {};
}

Expected<std::filesystem::path, int> replacement_target(std::filesystem::path const& path)
{
    constexpr int most_links = 40; // as the kernel allows when it follows a path
    auto target = path;
    for (int links = 0;; ++links) {
        struct stat info { };
        // lstat looks at the link itself. ENOENT ends the walk successfully, so a dangling link
        // yields the path it names, where the save creates the file.
        if (::lstat(target.c_str(), &info) != 0)
            return errno == ENOENT ? Expected<std::filesystem::path, int> { target } : last_error();
        if (S_ISREG(info.st_mode))
            return target;
        if (S_ISDIR(info.st_mode))
            return std::unexpected(EISDIR);
        if (!S_ISLNK(info.st_mode))
            return std::unexpected(EPERM);
        // Checked only once the target is known to be another link: 40 links ending in a regular
        // file succeed, a 41st gives ELOOP.
        if (links == most_links)
            return std::unexpected(ELOOP);
        std::error_code error;
        auto leads_to = std::filesystem::read_symlink(target, error);
        if (error)
            return std::unexpected(error.value());
        // A relative link counts from its own folder: /a/s.yaml leading to ../b/s.yaml becomes
        // /a/../b/s.yaml.
        target = target.parent_path() / leads_to; // an absolute link replaces the whole path
    }
}

Expected<void, int> replace_settings_file(
    std::filesystem::path const& target, std::string_view content, WriteBytes const& write)
{
    if (auto replaced = replace_file_content(target, content, 0600, write); !replaced)
        return std::unexpected(replaced.error().errnum);
    auto folder = target.parent_path();
    if (auto synced = sync_folder(folder); !synced)
        log::warn(log_target, "Failed to sync settings folder {}: {}", folder.string(),
            os_error_text(synced.error()));
    return {};
}

} // namespace palvo::settings
