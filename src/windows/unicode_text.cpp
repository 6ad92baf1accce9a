// Trimming white space and converting between UTF-8 and UTF-16 for the monitor names,
// the display-device ids and the attachment switch. Pure functions, any thread.
#include "windows/unicode_text.h"

#include <array>
#include <cstdint>

namespace palvo::windows {

namespace {

// Trimming and the UTF-16 conversion step through bytes with one shared decoder, which reports
// length 0 where it accepts no character. Trimming stops at such a byte and keeps it, while the
// conversion writes this replacement for it and moves on. The way back to UTF-8 joins surrogate
// pairs itself and gives up on the whole text at an unpaired one. The trimmed result is a view
// into the caller's bytes, so those must outlive it.
constexpr char32_t replacement = 0xFFFD;

// U+200B and U+FEFF are not in the set, so trimming leaves them in place.
bool is_white_space(char32_t c)
{
    constexpr std::array<char32_t, 9> singles { 0x20, 0x85, 0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F,
        0x3000 };
    if ((c >= 0x09 && c <= 0x0D) || (c >= 0x2000 && c <= 0x200A))
        return true;
    for (auto single : singles)
        if (c == single)
            return true;
    return false;
}

struct Decoded {
    char32_t code_point;
    std::size_t length; // 0: no valid character starts here
};

Decoded decode_at(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
        : lead >= 0xE0                                ? 3
        : lead >= 0xC2 && lead < 0xE0                 ? 2
                                                      : 0;
    if (length == 0 || at + length > text.size())
        return { 0, 0 };
    // The shift leaves just the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return { 0, 0 };
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Two bytes need no check, since the smallest lead, 0xC2, already gives 0x80. Refusing
    // surrogates below keeps utf16_of from writing a lone one.
    bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return { 0, 0 };
    return { c, length };
}

// The start of the character that ends just before `end`, if it is a valid one.
std::optional<std::size_t> start_of_last(std::string_view text, std::size_t end)
{
    for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
        auto at = end - length;
        auto decoded = decode_at(text, at);
        // The length must match exactly: in "a" followed by a stray 0x80, the two-byte try decodes
        // only the "a" and is refused.
        if (decoded.length == length)
            return at;
    }
    return std::nullopt;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string_view trim_unicode_whitespace(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        auto decoded = decode_at(text, begin);
        if (decoded.length == 0 || !is_white_space(decoded.code_point))
            break;
        begin += decoded.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        auto start = start_of_last(text, end);
        // The backward search looks at the whole text, so this bound keeps `end` from passing
        // `begin`.
        if (!start || *start < begin || !is_white_space(decode_at(text, *start).code_point))
            break;
        end = *start;
    }
    return text.substr(begin, end - begin);
}

std::u16string utf16_of(std::string_view text)
{
    std::u16string out;
    for (std::size_t at = 0; at < text.size();) {
        auto decoded = decode_at(text, at);
        char32_t c = decoded.length ? decoded.code_point : replacement;
        // Skipping one byte at a time means a cut-off E2 82 at the end becomes two replacements.
        at += decoded.length ? decoded.length : 1;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give
            // DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> utf8_of(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A low surrogate met here is unpaired, because the pair step below consumes its second
        // unit.
        if (c >= 0xDC00 && c <= 0xDFFF)
            return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        append_utf8(out, c);
    }
    return out;
}

} // namespace palvo::windows
