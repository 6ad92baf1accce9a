#pragma once

#include <optional>
#include <string>
#include <string_view>

// The few Unicode steps of the easy-mode code. Pure functions, any thread.
namespace palvo::windows {

// The text without the characters of the Unicode White_Space property at either end
// (bytes that are no UTF-8 character count as text).
std::string_view trim_unicode_whitespace(std::string_view);

// UTF-8 to UTF-16; a byte that starts no valid character becomes U+FFFD.
std::u16string utf16_of(std::string_view);
// UTF-16 to UTF-8; none when the text holds a lone surrogate.
std::optional<std::string> utf8_of(std::u16string_view);

} // namespace palvo::windows
