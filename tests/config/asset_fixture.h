#pragma once

#include "config/frontend_asset_table.h"

#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::testing {

// A small asset table built at test time: files are Brotli-compressed as the build
// compresses them, or stored as given to fake a damaged entry.
class AssetFixture {
public:
    AssetFixture& add(std::string key, std::string plain);
    AssetFixture& add_stored(std::string key, std::string stored, std::size_t plain_size);

    // Valid until the next add.
    config::FrontendAssetTable table();

private:
    struct Entry {
        std::string key;
        std::string stored;
        std::size_t plain_size;
    };
    std::list<Entry> m_entries;
    std::vector<config::FrontendAsset> m_files;
};

std::string compressed(std::string_view plain);

// Deterministic bytes that compress poorly.
std::string noise(std::size_t size);

} // namespace palvo::testing
