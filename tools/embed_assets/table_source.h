#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace palvo::tools {

// One file of the table: key, Brotli stream and plain size.
struct EmbeddedFile {
    std::string key;
    std::string stored;
    std::size_t plain_size { 0 };
};

// The C++ source that defines palvo::config::embedded_frontend_assets() over these
// files (sorted by key) and script hashes.
std::string table_source(
    std::vector<EmbeddedFile> const& files, std::vector<std::string> const& script_hashes);

} // namespace palvo::tools
