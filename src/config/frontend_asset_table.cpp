// Lookup and decompression of the embedded front-end files. Nothing is cached:
// every get decompresses anew into a buffer the caller then owns.
#include "config/frontend_asset_table.h"

#include "config/brotli_decompress.h"

#include <algorithm>
#include <fmt/format.h>

namespace palvo::config {

FrontendAsset const* FrontendAssetTable::find(std::string_view key) const
{
    auto found = std::ranges::lower_bound(m_files, key, {}, &FrontendAsset::key);
    if (found == m_files.end() || found->key != key)
        return nullptr;
    return &*found;
}

Expected<std::string> FrontendAssetTable::get(std::string_view key) const
{
    auto const* file = find(key);
    if (!file)
        return std::unexpected(Error(fmt::format("Asset `{}` is not in the table", key)));
    auto plain = decompress_brotli(file->stored, file->plain_size);
    if (!plain)
        return std::unexpected(
            Error(fmt::format("Asset `{}` does not decompress: {}", key, plain.error().message)));
    return plain;
}

} // namespace palvo::config
