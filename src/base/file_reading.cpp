// Opening without blocking, refusing what is not a regular file, and reading with
// a bound: what settings.yaml, the window-state file and the log file share.
#include "base/file_reading.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo {

namespace {

// ENOTDIR counts as missing too: when a parent in the path is a plain file, nothing can exist
// below it.
bool is_missing(int errnum)
{
    return errnum == ENOENT || errnum == ENOTDIR;
}

Expected<std::string, int> read_bounded(int fd)
{
    std::string content;
    char buffer[16384];
    for (;;) {
        auto count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        if (count == 0)
            return content;
        // The size is checked after the append, so a file of exactly max_read_file_bytes passes,
        // and the string never exceeds the bound by more than one buffer.
        content.append(buffer, static_cast<std::size_t>(count));
        // A device such as /dev/zero never ends.
        if (content.size() > max_read_file_bytes)
            return std::unexpected(EFBIG);
    }
}

Expected<UniqueFd, int> open_any_file(std::filesystem::path const& path)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one; with it the open
    // returns at once.
    UniqueFd fd { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    if (!fd)
        return std::unexpected(errno);
    return fd;
}

// Takes the open result by value, so the descriptor is closed on every return from here, and both
// readers share one treatment of a missing file: success holding nullopt.
Expected<std::optional<std::string>, int> read_opened(Expected<UniqueFd, int> opened)
{
    if (!opened) {
        if (is_missing(opened.error()))
            return std::optional<std::string> {};
        return std::unexpected(opened.error());
    }
    // A folder can be opened read-only, so for read_whole_file its EISDIR comes from the first
    // read in here.
    auto content = read_bounded(opened->get());
    if (!content)
        return std::unexpected(content.error());
    return std::optional<std::string> { std::move(*content) };
}

} // namespace

Expected<UniqueFd, int> open_regular_file(std::filesystem::path const& path, int flags, mode_t mode)
{
    UniqueFd fd { ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode) };
    if (!fd)
        return std::unexpected(errno);
    struct stat info { };
    // The check asks the open descriptor, not the path, so what was checked is what the caller
    // gets even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0)
        return std::unexpected(errno);
    if (S_ISDIR(info.st_mode))
        return std::unexpected(EISDIR);
    if (!S_ISREG(info.st_mode))
        return std::unexpected(EPERM);
    return fd;
}

Expected<std::optional<std::string>, int> read_whole_file(std::filesystem::path const& path)
{
    return read_opened(open_any_file(path));
}

Expected<std::optional<std::string>, int> read_regular_file(std::filesystem::path const& path)
{
    return read_opened(open_regular_file(path, O_RDONLY));
}

} // namespace palvo
