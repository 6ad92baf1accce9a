#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 by hand, small and strict: overlong forms, surrogates and values above
// U+10FFFF are invalid; and the conversions to and from UTF-16. (The White_Space trim
// over it: base/white_space.h.)
namespace palvo {

// One UTF-8 sequence as found at a position of a text.
struct Utf8Sequence {
    std::optional<char32_t> code_point; // empty: no valid sequence starts there
    std::size_t length { 1 }; // its bytes; when invalid, the maximal invalid subpart (at least 1)
};

// The sequence at `at`, which must lie inside the text.
Utf8Sequence decode_utf8_at(std::string_view text, std::size_t at);

bool is_valid_utf8(std::string_view);

// The bytes as valid UTF-8: each maximal invalid subpart (the longest prefix that
// could start a valid sequence, or else one byte) becomes one U+FFFD, the way web
// decoders do it.
std::string to_utf8_lossy(std::string_view);

// UTF-8 to UTF-16; each maximal invalid subpart becomes one U+FFFD, as in to_utf8_lossy.
std::u16string utf16_of(std::string_view);
// UTF-16 to UTF-8; none when the text holds a lone surrogate.
std::optional<std::string> utf8_of(std::u16string_view);

} // namespace palvo
