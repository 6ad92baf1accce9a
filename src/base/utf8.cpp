// UTF-8 decoding by hand: one sequence at a time, strict about overlong forms,
// surrogates and values above U+10FFFF; UTF-16 built on it. Any thread.
#include "base/utf8.h"

#include <cstdint>

namespace palvo {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

// Expects a code point up to U+10FFFF that is no surrogate, which utf8_of ensures; nothing is
// checked here. U+20AC takes the three-byte branch and becomes E2 82 AC.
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

Utf8Sequence decode_utf8_at(std::string_view text, std::size_t at)
{
    // Goes through an unsigned byte because char may be signed, which would make bytes from 0x80
    // up compare as negative.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return { lead, 1 };

    std::size_t length = 0;
    char32_t value = 0;
    // The range allowed for the second byte. Some lead bytes narrow it below, which rules out
    // overlong forms, surrogates and too large values before any bits are combined.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms; they end in the last
    // branch with stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return { std::nullopt, 1 };
    }

    for (std::size_t i = 1; i < length; ++i) {
        // The text ends inside a sequence: the i bytes seen so far were a good start and count as
        // one invalid subpart.
        if (at + i >= text.size())
            return { std::nullopt, i };
        std::uint8_t next = byte(i);
        std::uint8_t lower = i == 1 ? low : 0x80;
        std::uint8_t upper = i == 1 ? high : 0xBF;
        // The offending byte is not consumed, as it may start a sequence of its own: E2 82 41
        // gives an invalid length of 2, and the next call decodes 41 as "A".
        if (next < lower || next > upper)
            return { std::nullopt, i };
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    return { value, length };
}

bool is_valid_utf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        auto sequence = decode_utf8_at(text, at);
        if (!sequence.code_point)
            return false;
        // The length is at least 1 even for an invalid sequence, so loops that step by it always
        // end.
        at += sequence.length;
    }
    return true;
}

std::string to_utf8_lossy(std::string_view text)
{
    std::string out;
    // Only a starting size: an invalid byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto sequence = decode_utf8_at(text, at);
        if (sequence.code_point)
            out.append(text.substr(at, sequence.length));
        else
            out.append("\xEF\xBF\xBD");
        at += sequence.length;
    }
    return out;
}

std::u16string utf16_of(std::string_view text)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto sequence = decode_utf8_at(text, at);
        char32_t c = sequence.code_point.value_or(replacement_character);
        at += sequence.length;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // U+1F600 leaves 0xF600: its upper ten bits 0x3D give D83D, its lower ten 0x200 give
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
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A low surrogate seen here is a lone one, because a proper pair is consumed whole below.
        if (c >= 0xDC00 && c <= 0xDFFF)
            return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return std::nullopt;
            // The ++i also steps over the low surrogate, so the loop does not meet it again.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        append_utf8(out, c);
    }
    return out;
}

} // namespace palvo
