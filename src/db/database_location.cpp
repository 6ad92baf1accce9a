// Where the database file lives, and making its folder.
#include "db/database_location.h"

#include "base/private_folder.h"
#include "base/try.h"
#include "shell/app.h"

#include <cstring>

namespace palvo::db {

Expected<std::filesystem::path> database_path(shell::App const& app)
{
    // Without a folder the function ends here with an error; otherwise it only joins the path.
    auto folder = TRY(app.local_data_folder());
    return folder / database_file_name;
}

Expected<void> create_private_folder(std::filesystem::path const& folder)
{
    // The failure carries an errno value, which becomes readable text here.
    if (auto made = make_private_folders(folder); !made)
        return std::unexpected(Error { std::strerror(made.error().errnum) });
    return {};
}

} // namespace palvo::db
