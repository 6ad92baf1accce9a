// Builds asset tables for the serving tests with the build's own compressor.
#include "config/asset_fixture.h"

#include "embed_assets/brotli_compress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace palvo::testing {

// A failed compression marks the running test as failed and carries on with an empty string, so
// value() is not called on an error.
std::string compressed(std::string_view plain)
{
    auto stored = tools::compress_brotli(plain);
    EXPECT_TRUE(stored.has_value());
    return stored.value_or("");
}

std::string noise(std::size_t size)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 generator { 1542 };
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

AssetFixture& AssetFixture::add(std::string key, std::string plain)
{
    auto size = plain.size();
    return add_stored(std::move(key), compressed(plain), size);
}

AssetFixture& AssetFixture::add_stored(std::string key, std::string stored, std::size_t plain_size)
{
    m_entries.push_back({ std::move(key), std::move(stored), plain_size });
    return *this;
}

// Rebuilds the file list from the entries, so a second call does not duplicate them. Sorting puts
// the files in key order whatever order they were added in.
config::FrontendAssetTable AssetFixture::table()
{
    m_files.clear();
    for (auto const& entry : m_entries)
        m_files.push_back({ entry.key, entry.stored, entry.plain_size });
    std::ranges::sort(m_files, {}, &config::FrontendAsset::key);
    return config::FrontendAssetTable(m_files, {});
}

} // namespace palvo::testing
