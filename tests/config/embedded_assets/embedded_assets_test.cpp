/*
 * Compares the assets embedded in the program with the front-end build on disk, which serves as
 * the reference. The tests check the set of files, their bytes and sizes, the script hashes and
 * the served content types. They also follow the links in the entry page back into the table. The
 * build directory must therefore exist when the tests run and match the build that was embedded.
 */
#include "config/asset_server.h"
#include "config/embedded_frontend_assets.h"
#include "embed_assets/script_hash.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

namespace {

namespace fs = std::filesystem;
using palvo::config::embedded_frontend_assets;

// The files of the front-end build, read from the disk, by key.
std::map<std::string, std::string> built_files()
{
    // The directory comes from the build as a macro. A file at assets/a.js below it gets the key
    // "/assets/a.js"; generic_string gives forward slashes on every platform.
    fs::path dist = PALVO_FRONTEND_DIST;
    std::map<std::string, std::string> files;
    for (auto const& entry : fs::recursive_directory_iterator(dist))
        if (entry.is_regular_file())
            files["/" + entry.path().lexically_relative(dist).generic_string()]
                = palvo::testing::read_file(entry.path());
    return files;
}

TEST(EmbeddedAssets, HoldExactlyTheBuiltFiles)
{
    auto built = built_files();
    auto table = embedded_frontend_assets();
    std::vector<std::string> keys;
    for (auto const& file : table.files())
        keys.emplace_back(file.key);
    std::vector<std::string> built_keys;
    for (auto const& [key, bytes] : built)
        built_keys.push_back(key);
    // The map yields its keys sorted and once each, so equality also proves that the table is in
    // key order without duplicates.
    EXPECT_EQ(keys, built_keys);

    for (auto const& [key, bytes] : built) {
        auto plain = table.get(key);
        // ASSERT stops the test here, because the next lines use the value and the entry behind
        // the key.
        ASSERT_TRUE(plain.has_value()) << plain.error().message;
        EXPECT_TRUE(*plain == bytes) << key;
        EXPECT_EQ(table.find(key)->plain_size, bytes.size()) << key;
    }
}

// The hashes carry no keys, so position is the only link to a script; the expected list follows
// the sorted file keys.
TEST(EmbeddedAssets, HashEveryScriptModuleInKeyOrder)
{
    std::vector<std::string> expected;
    for (auto const& [key, bytes] : built_files())
        if (key.ends_with(".js"))
            expected.push_back(palvo::tools::script_hash(bytes));
    auto hashes = embedded_frontend_assets().script_hashes();
    EXPECT_EQ(std::vector<std::string>(hashes.begin(), hashes.end()), expected);
    // A lower bound is needed because two empty lists would also be equal.
    EXPECT_GE(expected.size(), 4u); // entry, two pages, shared
}

TEST(EmbeddedAssets, ServeEachFileWithItsTypeAndPlainBytes)
{
    auto server = palvo::config::make_asset_server(embedded_frontend_assets());
    std::map<std::string, int> per_type;
    for (auto const& [key, bytes] : built_files()) {
        auto response = server(key);
        EXPECT_EQ(response.status, 200) << key;
        EXPECT_TRUE(response.body == bytes) << key;
        per_type[response.content_type]++;
        // A key without a dot gives npos + 1, which wraps to 0, so the whole key is taken as the
        // extension.
        auto extension = key.substr(key.rfind('.') + 1);
        std::map<std::string, std::string> const type_of { { "html", "text/html" },
            { "svg", "image/svg+xml" }, { "js", "text/javascript" }, { "css", "text/css" },
            { "woff2", "application/font-woff" } };
        // at() throws for an extension that is not listed, so a new kind of file in the build
        // fails here until it gets a row.
        EXPECT_EQ(response.content_type, type_of.at(extension)) << key;
    }
    EXPECT_EQ(per_type["text/css"], 1);
    EXPECT_EQ(per_type["application/font-woff"], 7);
    EXPECT_EQ(per_type["text/html"], 1);
}

TEST(EmbeddedAssets, EntryPageNamesOnlyEmbeddedFiles)
{
    auto table = embedded_frontend_assets();
    auto page = table.get("/index.html");
    ASSERT_TRUE(page.has_value());
    // Matches only paths that begin with a slash. Group 2 is the path without its quotes, which is
    // already in the form of a table key.
    std::regex reference { R"re((src|href)="(/[^"]+)")re" };
    int references = 0;
    for (std::sregex_iterator it(page->begin(), page->end(), reference), end; it != end; ++it, ++references)
        EXPECT_NE(table.find((*it)[2].str()), nullptr) << (*it)[2].str();
    EXPECT_EQ(references, 3); // icon, entry module, style sheet
    // Only the start of the file name is checked, as the rest is not fixed here.
    EXPECT_NE(page->find("<script type=\"module\" crossorigin src=\"/assets/index-"), std::string::npos);
    EXPECT_NE(page->find("<link rel=\"stylesheet\" crossorigin href=\"/assets/index-"), std::string::npos);
}

TEST(EmbeddedAssets, ServeTheLatinFontWithItsPlainSize)
{
    auto table = embedded_frontend_assets();
    // The font is found by the start of its key. The first match ends the test, so reaching the
    // end of the loop means there is no such font, and that must count as a failure.
    for (auto const& file : table.files())
        if (file.key.starts_with("/assets/inter-latin-wght-normal-")) {
            auto response = palvo::config::serve_asset(table, file.key);
            EXPECT_EQ(response.body.size(), 48256u);
            EXPECT_TRUE(response.body.starts_with("wOF2"));
            return;
        }
    ADD_FAILURE() << "no latin font in the table";
}

} // namespace
