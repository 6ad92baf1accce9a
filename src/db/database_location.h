#pragma once

#include "base/error.h"

#include <filesystem>
#include <string_view>

namespace palvo::shell {
class App;
}

namespace palvo::db {

inline constexpr std::string_view database_file_name = "palvo.sqlite3";

// <the application's local data folder>/palvo.sqlite3; "unknown path" when the
// system gives no such folder.
Expected<std::filesystem::path> database_path(shell::App const& app);

// Creates the folder and each missing ancestor, private to the user (0700). A
// failure is the operating system's message.
Expected<void> create_private_folder(std::filesystem::path const& folder);

} // namespace palvo::db
