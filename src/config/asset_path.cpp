// Turns a request's path into the key of the embedded file it names.
#include "config/asset_path.h"

#include "base/utf8.h"

#include <optional>

namespace palvo::config {

namespace {
// Returns nullopt rather than 0 for a character that is no hex digit, so percent_decode can tell
// "%00" from a malformed escape.
std::optional<int> hex_value(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return std::nullopt;
}

// "%XX" with two hex digits becomes that byte; any other "%" stays as it is.
std::string percent_decode(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Both digits must lie inside the text: in "a%4" the "%" is at 1 and 1 + 2 < 3 fails, so
        // it is copied as it stands.
        if (text[at] == '%' && at + 2 < text.size()) {
            auto high = hex_value(text[at + 1]);
            auto low = hex_value(text[at + 2]);
            if (high && low) {
                bytes.push_back(static_cast<char>(*high * 16 + *low));
                at += 2;
                continue;
            }
        }
        bytes.push_back(text[at]);
    }
    return bytes;
}
} // namespace

std::string requested_asset_path(std::string_view path_and_query)
{
    // Cut before decoding, so that an escaped "%3F" stays part of the path instead of starting a
    // query.
    auto path = path_and_query.substr(0, path_and_query.find_first_of("?#"));
    // A bare "/" becomes empty here and so ends up as "index.html".
    if (path.ends_with('/'))
        path.remove_suffix(1);
    auto decoded = to_utf8_lossy(percent_decode(path));
    if (decoded.empty())
        return "index.html";
    if (decoded.starts_with('/'))
        decoded.erase(0, 1);
    return decoded;
}

std::string asset_key(std::string_view path)
{
    std::string key = "/";
    std::size_t at = 0;
    while (at < path.size()) {
        auto end = path.find_first_of("/\\", at);
        if (end == std::string_view::npos)
            end = path.size();
        auto segment = path.substr(at, end - at);
        if (!segment.empty() && segment != ".") {
            // The key starts as "/", so the first segment needs no separator; a path without
            // segments leaves just "/".
            if (key.size() > 1)
                key.push_back('/');
            key.append(segment);
        }
        // May pass the end by one after the last segment, which simply ends the loop.
        at = end + 1;
    }
    return key;
}

} // namespace palvo::config
