#pragma once

#include <array>
#include <string>
#include <string_view>

// The one list of the White_Space characters that the trim tests share.
namespace palvo::testing {

// Every character of the Unicode White_Space property, as UTF-8: U+0009 to U+000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
inline constexpr std::array<std::string_view, 25> white_space_characters { "\t", "\n", "\v", "\f", "\r", " ",
    "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000" };

// Characters that look blank, or once were white space, but have no White_Space property:
// the Mongolian vowel separator, the zero-width space, the word joiner, the byte order mark.
inline constexpr std::array<std::string_view, 4> blank_looking_characters { "\u180e", "\u200b", "\u2060",
    "\ufeff" };

// All of white_space_characters, one after the other.
inline std::string every_white_space_character()
{
    std::string out;
    for (auto character : white_space_characters)
        out += character;
    return out;
}

} // namespace palvo::testing
