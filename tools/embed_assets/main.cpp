// embed_assets <dist folder> <output .cpp>: compresses every file of the front-end
// build output and writes the table source the program is compiled with. The output
// is written next to its place and renamed over it, so a failed run leaves no half file.
#include "embed_assets/brotli_compress.h"
#include "embed_assets/dist_files.h"
#include "embed_assets/script_hash.h"
#include "embed_assets/table_source.h"

#include "base/try.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using palvo::Error;
using palvo::Expected;
namespace tools = palvo::tools;

// Turns a folder of built pages into one generated source file. The files are read, then
// compressed one by one, scripts are also hashed, and the table made from them is written last.
// Errors travel up as values to main, which prints them and picks the exit code.
Expected<void> write_file_atomically(std::filesystem::path const& target, std::string const& content)
{
    auto temporary = target;
    // This extends the file name itself, table.cpp to table.cpp.tmp, so the temporary stays in the
    // target's folder and the rename need not cross file systems.
    temporary += ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Closing flushes the buffer, so the check below sees a late write failure as well as a
        // failed open.
        stream.close();
        if (!stream)
            return std::unexpected(Error(fmt::format("cannot write {}", temporary)));
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error)
        return std::unexpected(Error(fmt::format("cannot replace {}: {}", target, error.message())));
    return {};
}

Expected<void> embed(std::filesystem::path const& dist, std::filesystem::path const& output)
{
    auto dist_files = TRY(tools::read_dist_files(dist));
    std::vector<tools::EmbeddedFile> files;
    std::vector<std::string> script_hashes;
    std::size_t plain_total = 0;
    std::size_t stored_total = 0;
    bool has_entry_page = false;
    for (auto const& file : dist_files) {
        auto stored = TRY(tools::compress_brotli(file.bytes));
        // The hash is of the plain bytes, because a browser checks a script after undoing the
        // compression.
        if (file.key.ends_with(".js"))
            script_hashes.push_back(tools::script_hash(file.bytes));
        has_entry_page = has_entry_page || file.key == "/index.html";
        plain_total += file.bytes.size();
        // Counted before the move below gives the stream away.
        stored_total += stored.size();
        files.push_back({ file.key, std::move(stored), file.bytes.size() });
    }
    // An empty folder ends here too, before the existing output is touched.
    if (!has_entry_page)
        return std::unexpected(Error(fmt::format("{} has no index.html: build the pages first", dist)));
    TRY(write_file_atomically(output, tools::table_source(files, script_hashes)));
    fmt::print("embed_assets: {} files, {} bytes stored as {}\n", files.size(), plain_total, stored_total);
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fmt::print(stderr, "usage: embed_assets <dist folder> <output .cpp>\n");
        // Wrong usage exits with 2, a failed run with 1.
        return 2;
    }
    auto result = embed(argv[1], argv[2]);
    if (!result) {
        fmt::print(stderr, "embed_assets: {}\n", result.error().message);
        return 1;
    }
    return 0;
}
