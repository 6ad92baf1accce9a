// Trimming by the Unicode White_Space property over UTF-8; any thread.
#include "base/white_space.h"

#include "base/utf8.h"

namespace palvo {

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text)
{
    // Starting at the text's size marks that no kept character has been found yet.
    std::size_t first = text.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        auto sequence = decode_utf8_at(text, at);
        if (!sequence.code_point || !is_white_space(*sequence.code_point)) {
            if (first == text.size())
                first = at;
            // Moves past each kept character, so it finally rests after the last one: " a b "
            // gives first 1 and end 4.
            end = at + sequence.length;
        }
        at += sequence.length;
    }
    // Reached for empty or all-blank text, where end is still 0. The result is a view into the
    // caller's text either way.
    if (first >= end)
        return text.substr(0, 0);
    return text.substr(first, end - first);
}

bool is_white_space_only(std::string_view text)
{
    return trim_white_space(text).empty();
}

} // namespace palvo
