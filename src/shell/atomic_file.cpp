// Writing a small file so that it is either wholly old or wholly new, even across a
// crash or a power cut: temp file + fsync + rename + fsync of the folder.
#include "shell/atomic_file.h"

#include "base/try.h"
#include "base/unique_fd.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::shell {

namespace {

// Every step is one system call whose failure becomes an Error worded from errno; the message is
// built before a returning function's destructors can change errno. write_file_atomically runs the
// sequence: UniqueFd holds the descriptor, TemporaryFile holds the name to remove, and write_all
// deals with partial writes. create_private_folders stands apart and is not called from here, so
// the target's folder must exist beforehand.
Error system_error(std::string_view what, std::filesystem::path const& path)
{
    return Error { fmt::format("failed to {} {}: {}", what, path.string(), std::strerror(errno)) };
}

// The temporary file, removed unless it was renamed into place.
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
    std::string const& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept { false };
};

Expected<void> write_all(int fd, std::string_view content, std::filesystem::path const& path)
{
    // A write may take fewer bytes than asked: of 10 bytes with 4 taken, the last 6 go into the
    // next turn. Empty content makes no call and succeeds.
    while (!content.empty()) {
        auto written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(system_error("write", path));
        }
        content.remove_prefix(std::size_t(written));
    }
    return {};
}

} // namespace

Expected<void> create_private_folders(std::filesystem::path const& folder)
{
    std::filesystem::path partial;
    for (auto const& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(system_error("create", partial));
    }
    // mkdir also gives EEXIST when a plain file has the name, so the last path is checked to be a
    // folder. stat follows links, so a link to a folder passes.
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0)
        return std::unexpected(system_error("read", folder));
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(Error { fmt::format("failed to create {}: not a folder", folder.string()) });
    return {};
}

Expected<void> write_file_atomically(std::filesystem::path const& file, std::string_view content, mode_t mode)
{
    auto folder = file.parent_path();
    std::string pattern = file.string() + ".XXXXXX";
    UniqueFd fd { ::mkostemp(pattern.data(), O_CLOEXEC) };
    if (!fd)
        return std::unexpected(system_error("create a temporary file for", file));
    // Built only after mkostemp has put the real name into the pattern.
    TemporaryFile temporary { pattern };
    if (::fchmod(fd.get(), mode) != 0)
        return std::unexpected(system_error("set the mode of", temporary.path()));
    TRY(write_all(fd.get(), content, temporary.path()));
    if (::fsync(fd.get()) != 0)
        return std::unexpected(system_error("flush", temporary.path()));
    // Closed by hand because UniqueFd's destructor could not report the error; release keeps it
    // from closing the descriptor again.
    if (::close(fd.release()) != 0)
        return std::unexpected(system_error("close", temporary.path()));
    if (::rename(temporary.path().c_str(), file.c_str()) != 0)
        return std::unexpected(system_error("replace", file));
    temporary.keep();
    // A bare name such as "a.txt" has an empty parent, hence ".". A failure here is reported
    // although the new content is already in place.
    UniqueFd folder_fd { ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (!folder_fd || ::fsync(folder_fd.get()) != 0)
        return std::unexpected(system_error("flush", folder));
    return {};
}

} // namespace palvo::shell
