// System calls for "settings.yaml": open/read (a folder at the path is an error,
// not an empty file), folder creation, and the replace-by-rename save.
#include "settings/settings_file_system.h"

#include "base/log.h"
#include "base/unique_fd.h"
#include "settings/os_error.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::settings {

namespace {

constexpr std::string_view log_target = "palvo_lib::settings";

std::unexpected<int> last_error()
{
    return std::unexpected(errno);
}

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path)
        : m_path(std::move(path))
    { }
    TemporaryFile(TemporaryFile const&) = delete;
    TemporaryFile& operator=(TemporaryFile const&) = delete;
    ~TemporaryFile()
    {
        if (!m_kept)
            ::unlink(m_path.c_str());
    }

    char const* path() const { return m_path.c_str(); }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept { false };
};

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

void sync_folder(std::filesystem::path const& folder)
{
    UniqueFd fd { ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (!fd || ::fsync(fd.get()) != 0)
        log::warn(log_target, "Failed to sync settings folder {}: {}", folder.string(), os_error_text(errno));
}

} // namespace

std::expected<void, int> write_all_bytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return last_error();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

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

std::expected<void, int> create_private_folders(std::filesystem::path const& folder)
{
    std::filesystem::path current;
    for (auto const& part : folder) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) == 0)
            continue;
        if (errno != EEXIST)
            return last_error();
        struct stat info { };
        if (::stat(current.c_str(), &info) != 0)
            return last_error();
        if (!S_ISDIR(info.st_mode))
            return std::unexpected(ENOTDIR);
    }
    return {};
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

std::expected<void, int> replace_file_atomically(
    std::filesystem::path const& path, std::string_view content, WriteBytes const& write)
{
    auto target = replacement_target(path);
    auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    UniqueFd fd { ::mkostemp(pattern.data(), O_CLOEXEC) };
    if (!fd)
        return last_error();
    TemporaryFile temporary { pattern };

    if (auto written = write(fd.get(), content); !written)
        return written;
    if (::fsync(fd.get()) != 0)
        return last_error();
    if (::close(fd.release()) != 0)
        return last_error();
    if (::rename(temporary.path(), target.c_str()) != 0)
        return last_error();
    temporary.keep();
    // The new name is in place; a failed folder sync only weakens durability.
    sync_folder(folder);
    return {};
}

} // namespace palvo::settings
