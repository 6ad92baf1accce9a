#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace palvo {

// One UTF-8 sequence as found at a position of a text.
struct Utf8Sequence {
    std::optional<char32_t> code_point; // empty: no valid sequence starts there
    std::size_t length { 1 }; // its bytes; when invalid, the maximal invalid subpart (at least 1)
};

// Decodes strictly: overlong forms, surrogates and values above U+10FFFF are invalid.
// `at` must lie inside the text.
Utf8Sequence decode_utf8_at(std::string_view text, std::size_t at);

} // namespace palvo
