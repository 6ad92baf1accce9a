/*
 * Tests the steps that turn a folder of built web files into a C++ source table: hashing scripts,
 * compressing bytes, collecting files by key and writing literals. Each step is tested on its own
 * with small inputs, and compression is checked by a round trip through the program's own
 * decompressor.
 */
#include "config/brotli_decompress.h"
#include "embed_assets/brotli_compress.h"
#include "embed_assets/dist_files.h"
#include "embed_assets/script_hash.h"
#include "embed_assets/table_source.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace palvo::tools;

TEST(ScriptHash, IsTheBase64Sha256HashSource)
{
    // The single quotes are part of the expected value, because a Content-Security-Policy hash
    // source is written with them.
    EXPECT_EQ(script_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    EXPECT_EQ(script_hash("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

class CompressBrotli : public testing::TestWithParam<std::size_t> { };

TEST_P(CompressBrotli, GivesOneStreamThatDecompressesToTheInput)
{
    std::string plain;
    // Builds varied but repeatable text: "0\n", "7919 ", "5831 ", "3743\n" and so on. The last
    // number may overshoot, so resize cuts to the exact length; for size 0 the loop does not run.
    for (std::size_t at = 0; plain.size() < GetParam(); ++at)
        plain += std::to_string(at * 7919 % 10007) + (at % 3 ? " " : "\n");
    plain.resize(GetParam());

    auto stored = compress_brotli(plain);
    ASSERT_TRUE(stored.has_value());
    auto back = palvo::config::decompress_brotli(*stored, plain.size());
    ASSERT_TRUE(back.has_value()) << back.error().message;
    // Comparing inside EXPECT_TRUE keeps a failure from printing up to two million bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(*back == plain);
}

INSTANTIATE_TEST_SUITE_P(Tools, CompressBrotli, testing::Values(0, 1, 1008, 1009, 70000, 2'000'000),
    [](auto const& info) { return "Bytes" + std::to_string(info.param); });

TEST(ReadDistFiles, ListsEveryFileBelowTheFolderByKey)
{
    palvo::testing::TempDir dist;
    std::filesystem::create_directories(dist / "assets/fonts");
    palvo::testing::write_file(dist / "index.html", "<html></html>");
    palvo::testing::write_file(dist / "assets/b.js", "b");
    palvo::testing::write_file(dist / "assets/fonts/c.woff2", "c");
    palvo::testing::write_file(dist / "app-icon.svg", "<svg/>");
    palvo::testing::write_file(dist / "assets/A.css", "a");

    auto files = read_dist_files(dist.path());
    ASSERT_TRUE(files.has_value()) << files.error().message;
    std::vector<std::string> keys;
    for (auto const& file : *files)
        keys.push_back(file.key);
    // The files were written in another order, so this checks sorting by byte value, where "A.css"
    // precedes "b.js". Folders get no entry of their own.
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "/app-icon.svg", "/assets/A.css", "/assets/b.js", "/assets/fonts/c.woff2", "/index.html" }));
    EXPECT_EQ(files->back().bytes, "<html></html>");
}

TEST(ReadDistFiles, RefusesAMissingFolder)
{
    // The parent exists but "dist" inside it was never created.
    palvo::testing::TempDir parent;
    auto files = read_dist_files(parent / "dist");
    ASSERT_FALSE(files.has_value());
    EXPECT_TRUE(files.error().message.starts_with("cannot read the folder ")) << files.error().message;
}

TEST(TableSource, EscapesEveryByteThatCouldBreakTheLiteral)
{
    // The length 6 is passed because the first byte is NUL and would otherwise end the string at
    // once.
    auto source
        = table_source({ EmbeddedFile { "/a\"b", std::string("\0?x\\\n\xFF", 6), 3 } }, { "'sha256-x'" });
    // Escapes have three octal digits, the most C++ reads for one, so a digit that follows can
    // never be absorbed. The `sizeof - 1` below leaves out the terminating NUL of the literal.
    EXPECT_NE(source.find("constexpr char stored_0[] = \"\\000\\077x\\134\\012\\377\";"), std::string::npos)
        << source;
    EXPECT_NE(source.find("{ \"/a\\042b\", { stored_0, sizeof stored_0 - 1 }, 3 },"), std::string::npos)
        << source;
    EXPECT_NE(
        source.find("constexpr std::array<std::string_view, 1> script_hashes { {\n    \"'sha256-x'\",\n"),
        std::string::npos)
        << source;
}

} // namespace
