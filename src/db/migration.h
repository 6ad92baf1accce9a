#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace palvo::db {

// One migration the program carries. Its text never changes once released: the
// database records its SHA-384 digest, and a different digest refuses to start.
struct Migration {
    std::int64_t version { 0 };
    std::string_view description;
    std::string_view sql; // the whole file: UTF-8, LF line ends, comments and final newline
    std::span<std::uint8_t const> checksum; // 48 bytes, computed when the program is built
};

} // namespace palvo::db
