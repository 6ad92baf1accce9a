#pragma once

#include "base/error.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace palvo::config {

// One embedded front-end file: its key ("/assets/index-….js"), its bytes as one
// complete Brotli stream, and the size of the plain file.
struct FrontendAsset {
    std::string_view key;
    std::string_view stored;
    std::size_t plain_size { 0 };
};

// The built pages, compiled in. A view over constant storage that outlives it
// (the generated table source, or a test's fixture); copying it copies two spans.
class FrontendAssetTable {
public:
    constexpr FrontendAssetTable() = default;

    // `files` sorted by key, each key once; `script_hashes` the hash sources of the
    // script modules in key order.
    constexpr FrontendAssetTable(
        std::span<FrontendAsset const> files, std::span<std::string_view const> script_hashes)
        : m_files(files)
        , m_script_hashes(script_hashes)
    { }

    // The file under this key, by binary search without allocating; nullptr when absent.
    FrontendAsset const* find(std::string_view key) const;

    // The plain bytes of the file under this key, decompressed into a fresh buffer;
    // an error when the key is absent or its bytes do not decompress.
    Expected<std::string> get(std::string_view key) const;

    // Every file, in key order.
    std::span<FrontendAsset const> files() const { return m_files; }

    // "'sha256-<Base64>'" for each script module, in key order; no page has hashes of its own.
    std::span<std::string_view const> script_hashes() const { return m_script_hashes; }

private:
    std::span<FrontendAsset const> m_files;
    std::span<std::string_view const> m_script_hashes;
};

} // namespace palvo::config
