// Lossy UTF-8: a byte run that cannot start or continue a well-formed sequence is
// replaced by one replacement character, the way web decoders do it.
#include "config/utf8_lossy.h"

#include <cstdint>

namespace palvo::config {

namespace {
constexpr std::string_view replacement = "\xEF\xBF\xBD";

struct Lead {
    int continuations; // -1: this byte starts no sequence
    std::uint8_t low; // the range the first continuation byte must fall in
    std::uint8_t high;
};

constexpr Lead lead_of(std::uint8_t byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return { 1, 0x80, 0xBF };
    if (byte == 0xE0)
        return { 2, 0xA0, 0xBF };
    if (byte == 0xED)
        return { 2, 0x80, 0x9F };
    if (byte >= 0xE1 && byte <= 0xEF)
        return { 2, 0x80, 0xBF };
    if (byte == 0xF0)
        return { 3, 0x90, 0xBF };
    if (byte >= 0xF1 && byte <= 0xF3)
        return { 3, 0x80, 0xBF };
    if (byte == 0xF4)
        return { 3, 0x80, 0x8F };
    return { -1, 0, 0 };
}
} // namespace

std::string to_valid_utf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (byte < 0x80) {
            text.push_back(bytes[at++]);
            continue;
        }
        auto lead = lead_of(byte);
        if (lead.continuations < 0) {
            text.append(replacement);
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        std::uint8_t low = lead.low;
        std::uint8_t high = lead.high;
        int matched = 0;
        while (matched < lead.continuations && end < bytes.size()) {
            auto next = static_cast<std::uint8_t>(bytes[end]);
            if (next < low || next > high)
                break;
            ++end;
            ++matched;
            low = 0x80;
            high = 0xBF;
        }
        if (matched == lead.continuations)
            text.append(bytes.substr(at, end - at));
        else
            text.append(replacement);
        at = end;
    }
    return text;
}

} // namespace palvo::config
