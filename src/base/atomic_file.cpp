// Writing a small file so that it is either wholly old or wholly new, even across a
// crash or a power cut: temp file + fsync + rename + fsync of the folder.
#include "base/atomic_file.h"

#include "base/system_error.h"
#include "base/unique_fd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo {

namespace {

std::unexpected<FileStepFailure> failed(std::string_view step, std::filesystem::path path)
{
    return std::unexpected(FileStepFailure { step, std::move(path), errno });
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
    std::string pattern = file.string() + ".XXXXXX";
    UniqueFd fd { ::mkostemp(pattern.data(), O_CLOEXEC) };
    if (!fd)
        return failed("create a temporary file for", file);
    TemporaryFile temporary { pattern };
    if (::fchmod(fd.get(), mode) != 0)
        return failed("set the mode of", temporary.path());
    if (auto written = write(fd.get(), content); !written)
        return std::unexpected(FileStepFailure { "write", temporary.path(), written.error() });
    if (::fsync(fd.get()) != 0)
        return failed("flush", temporary.path());
    if (::close(fd.release()) != 0)
        return failed("close", temporary.path());
    if (::rename(temporary.path().c_str(), file.c_str()) != 0)
        return failed("replace", file);
    temporary.keep();
    return {};
}

Expected<void, int> sync_folder(std::filesystem::path const& folder)
{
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
    if (auto synced = sync_folder(folder); !synced)
        return std::unexpected(file_step_error({ "flush", folder, synced.error() }));
    return {};
}

} // namespace palvo
