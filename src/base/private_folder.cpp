// Private folders: what the log, the settings and the window state keep is the
// user's alone, so every folder made on the way to it is 0700.
#include "base/private_folder.h"

#include "base/system_error.h"

#include <fmt/format.h>

#include <cerrno>
#include <sys/stat.h>

namespace palvo {

Expected<void, FileStepFailure> make_private_folders(std::filesystem::path const& folder)
{
    std::filesystem::path partial;
    for (auto const& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(FileStepFailure { "create", partial, errno });
    }
    struct stat info { };
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0)
        return std::unexpected(FileStepFailure { "read", folder, errno });
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(FileStepFailure { "create", folder, ENOTDIR });
    return {};
}

Expected<void> create_private_folders(std::filesystem::path const& folder)
{
    auto made = make_private_folders(folder);
    if (made)
        return {};
    auto const& failure = made.error();
    if (failure.errnum == ENOTDIR && failure.path == folder)
        return std::unexpected(Error { fmt::format("failed to create {}: not a folder", folder.string()) });
    return std::unexpected(file_step_error(failure));
}

} // namespace palvo
