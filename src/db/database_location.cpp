// Where the database file lives, and making its folder.
#include "db/database_location.h"

#include "base/try.h"
#include "shell/app.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace palvo::db {

Expected<std::filesystem::path> database_path(shell::App const& app)
{
    auto folder = TRY(app.local_data_folder());
    return folder / database_file_name;
}

Expected<void> create_private_folder(std::filesystem::path const& folder)
{
    std::filesystem::path partial;
    for (auto const& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        return std::unexpected(Error { std::strerror(errno) });
    }
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0)
        return std::unexpected(Error { std::strerror(errno) });
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(Error { std::strerror(ENOTDIR) });
    return {};
}

} // namespace palvo::db
