#pragma once

#include <string>
#include <string_view>

// UTF-8 by hand, small and strict: overlong forms, surrogates and values above
// U+10FFFF are invalid.
namespace palvo {

bool is_valid_utf8(std::string_view);

// True when every character has the Unicode White_Space property (also for "").
// Only meaningful for valid UTF-8.
bool is_white_space_only(std::string_view);

// The bytes as valid UTF-8: each maximal invalid subpart (the longest prefix that
// could start a valid sequence, or else one byte) becomes one U+FFFD, the way web
// decoders do it.
std::string to_utf8_lossy(std::string_view);

} // namespace palvo
