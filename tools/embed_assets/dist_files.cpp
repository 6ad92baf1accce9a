// Reads the front-end build output that the table is made of.
#include "embed_assets/dist_files.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace palvo::tools {

namespace {
// Walks a folder recursively and loads its regular files whole into memory, each under a key made
// from its path. The first failure ends the walk and is returned in place of a partial list.
Expected<std::string> read_bytes(std::filesystem::path const& file)
{
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    std::ifstream stream(file, std::ios::binary);
    if (error || !stream)
        return std::unexpected(Error(fmt::format("cannot read {}", file)));
    std::string bytes(size, '\0');
    stream.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken fails the read, and one that grew still has a
    // byte to peek at. An empty file passes.
    if (!stream || stream.peek() != std::ifstream::traits_type::eof())
        return std::unexpected(Error(fmt::format("cannot read {}: it changed while being read", file)));
    return bytes;
}
} // namespace

Expected<std::vector<DistFile>> read_dist_files(std::filesystem::path const& folder)
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator entries(folder, error);
    if (error)
        return std::unexpected(Error(fmt::format("cannot read the folder {}: {}", folder, error.message())));
    std::vector<DistFile> files;
    // The loop has no ++, which would throw on failure; increment(error) below reports it through
    // error.
    for (std::filesystem::recursive_directory_iterator end; entries != end;) {
        auto const& path = entries->path();
        if (entries->is_regular_file(error)) {
            auto bytes = read_bytes(path);
            if (!bytes)
                return std::unexpected(bytes.error());
            // With the folder dist, dist/assets/a.js gets the key /assets/a.js.
            files.push_back({ "/" + path.lexically_relative(folder).generic_string(), std::move(*bytes) });
        }
        if (!error)
            entries.increment(error);
        if (error)
            return std::unexpected(Error(fmt::format("cannot read {}: {}", path, error.message())));
    }
    // Directory order is unspecified, so sorting keeps the result stable.
    std::ranges::sort(files, {}, &DistFile::key);
    return files;
}

} // namespace palvo::tools
