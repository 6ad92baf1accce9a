// Writing a small file so that it is either wholly old or wholly new, even across a
// crash or a power cut: temp file + fsync + rename + fsync of the folder.
#include "base/atomic_file.h"

#include "base/log.h"
#include "base/system_error.h"
#include "base/unique_fd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace palvo {

namespace {

// errno is copied while the result is built, so call this straight after the failing step. The
// caller's destructors, which unlink and close, run only afterwards and cannot change the recorded
// value.
std::unexpected<FileStepFailure> failed(std::string_view step, std::filesystem::path path)
{
    return std::unexpected(FileStepFailure { step, std::move(path), errno });
}

// mkstemp's pattern: six letters or digits after "<name>.".
constexpr std::string_view temporary_suffix = "XXXXXX";

bool is_temporary_of(std::string_view name, std::string_view file_name)
{
    // The length test comes first so that the index of the dot is in range. For "a.json" (6
    // characters) only names of 6 + 1 + 6 = 13 go on, so "a.json.bak" with 10 is turned down.
    if (name.size() != file_name.size() + 1 + temporary_suffix.size() || !name.starts_with(file_name)
        || name[file_name.size()] != '.')
        return false;
    auto suffix = name.substr(file_name.size() + 1);
    return std::ranges::all_of(suffix, [](unsigned char c) { return std::isalnum(c) != 0; });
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

} // namespace

Expected<void, FileStepFailure> replace_file_content(
    std::filesystem::path const& file, std::string_view content, mode_t mode, WriteBytes const& write)
{
    std::string pattern = file.string() + "." + std::string(temporary_suffix);
    // mkostemp overwrites the X's in place, so pattern holds the real name only after this call.
    // The guard below is built after the check, so a failed creation unlinks nothing.
    UniqueFd fd { ::mkostemp(pattern.data(), O_CLOEXEC) };
    if (!fd)
        return failed("create a temporary file for", file);
    TemporaryFile temporary { pattern };
    if (::fchmod(fd.get(), mode) != 0)
        return failed("set the mode of", temporary.path());
    if (auto written = write(fd.get(), content); !written)
        return std::unexpected(FileStepFailure { "write", temporary.path(), written.error() });
    // Must come before the rename: otherwise a power cut could leave the file's name on data that
    // never reached the disk.
    if (::fsync(fd.get()) != 0)
        return failed("flush", temporary.path());
    // release() gives the descriptor up first, so the destructor does not close the same number
    // again, even when close reports an error.
    if (::close(fd.release()) != 0)
        return failed("close", temporary.path());
    if (::rename(temporary.path().c_str(), file.c_str()) != 0)
        return failed("replace", file);
    // The temporary name is gone after the rename, and the destructor must not unlink a name that
    // another write may have taken since.
    temporary.keep();
    return {};
}

Expected<void, int> sync_folder(std::filesystem::path const& folder)
{
    // parent_path() of a bare file name is empty, which stands for the current folder here.
    UniqueFd folder_fd { ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (!folder_fd || ::fsync(folder_fd.get()) != 0)
        return std::unexpected(errno);
    return {};
}

Expected<void> write_file_atomically(std::filesystem::path const& file, std::string_view content, mode_t mode)
{
    if (auto replaced = replace_file_content(file, content, mode); !replaced)
        return std::unexpected(file_step_error(replaced.error()));
    auto folder = file.parent_path();
    // The rename has already happened, so an error here means the new content is in place but may
    // not survive a power cut.
    if (auto synced = sync_folder(folder); !synced)
        return std::unexpected(file_step_error({ "flush", folder, synced.error() }));
    return {};
}

// Call it while no write of this file is running: a live temporary matches the same pattern and
// would be removed.
void remove_leftover_temporaries(std::filesystem::path const& file, std::string_view log_target)
{
    auto folder_path = file.parent_path();
    auto file_name = file.filename().string();
    UniqueFd folder { ::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (!folder)
        return; // no folder yet: nothing was left
    // closedir closes the descriptor its stream was given, so the stream gets a duplicate and
    // folder stays open for the fstatat and unlinkat calls below.
    UniqueFd listed { ::dup(folder.get()) };
    DIR* entries = listed ? ::fdopendir(listed.get()) : nullptr;
    if (!entries)
        return;
    (void)listed.release(); // closedir closes it
    std::vector<std::string> leftovers;
    while (dirent* entry = ::readdir(entries))
        if (is_temporary_of(entry->d_name, file_name))
            leftovers.emplace_back(entry->d_name);
    ::closedir(entries);
    for (auto const& name : leftovers) {
        struct stat info { };
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        // unlinkat never follows a link, and refuses a folder put there meanwhile.
        if (::unlinkat(folder.get(), name.c_str(), 0) == 0)
            log::info(log_target, "removed {}, left by an interrupted write", (folder_path / name).string());
        else
            log::warn(
                log_target, "Failed to remove {}: {}", (folder_path / name).string(), os_error_text(errno));
    }
}

} // namespace palvo
