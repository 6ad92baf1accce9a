#pragma once

#include "base/error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace palvo::tools {

// One file of the front-end build output: its key ("/" and the path below the
// folder, "/"-separated) and its bytes.
struct DistFile {
    std::string key;
    std::string bytes;
};

// Every regular file below the folder, sorted by key.
Expected<std::vector<DistFile>> read_dist_files(std::filesystem::path const& folder);

} // namespace palvo::tools
