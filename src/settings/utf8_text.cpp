// UTF-8 checks over the strict decoder: overlong forms, surrogates and values above
// U+10FFFF are invalid. Invalid input is replaced one maximal subpart at a time.
#include "settings/utf8_text.h"

#include "base/utf8_decode.h"

namespace palvo::settings {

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

} // namespace palvo::settings
