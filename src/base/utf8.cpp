// UTF-8 decoding by hand: one sequence at a time, strict about overlong forms,
// surrogates and values above U+10FFFF. Any thread.
#include "base/utf8.h"

#include <cstdint>

namespace palvo {

Utf8Sequence decode_utf8_at(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return { lead, 1 };

    std::size_t length = 0;
    char32_t value = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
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
        if (at + i >= text.size())
            return { std::nullopt, i };
        std::uint8_t next = byte(i);
        std::uint8_t lower = i == 1 ? low : 0x80;
        std::uint8_t upper = i == 1 ? high : 0xBF;
        if (next < lower || next > upper)
            return { std::nullopt, i };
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
        at += sequence.length;
    }
    return true;
}

std::string to_utf8_lossy(std::string_view text)
{
    std::string out;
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

} // namespace palvo
