// The texts with which the settings file reader refuses a value, in one place.
#include "settings/settings_file_messages.h"

#include <fmt/format.h>

namespace palvo::settings {

std::string invalid_type_message(std::string_view found, std::string_view expected)
{
    return fmt::format("invalid type: {}, expected {}", found, expected);
}

std::string invalid_value_message(std::string_view found, std::string_view expected)
{
    return fmt::format("invalid value: {}, expected {}", found, expected);
}

std::string unknown_variant_message(std::string_view text, std::span<std::string_view const> variants)
{
    // For the theme list, "Dark" gives "unknown variant `Dark`, expected one of `system`, `light`,
    // `dark`".
    return fmt::format("unknown variant `{}`, expected {}", text, expected_names_text(variants));
}

std::string unknown_field_message(std::string_view text, std::span<std::string_view const> fields)
{
    return fmt::format("unknown field `{}`, expected {}", text, expected_names_text(fields));
}

std::string duplicate_field_message(std::string_view field)
{
    return fmt::format("duplicate field `{}`", field);
}

std::string missing_field_message(std::string_view field)
{
    return fmt::format("missing field `{}`", field);
}

// One and two names have their own wording; the loop handles the rest. An empty list would give
// just "one of ", so callers should pass at least one name.
std::string expected_names_text(std::span<std::string_view const> names)
{
    if (names.size() == 1)
        return fmt::format("`{}`", names[0]);
    if (names.size() == 2)
        return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string text = "one of ";
    bool first = true;
    for (auto name : names) {
        if (!first)
            text += ", ";
        text += fmt::format("`{}`", name);
        first = false;
    }
    return text;
}

std::string found_integer_text(__int128 value)
{
    // fmt prints 128-bit integers itself; the digits are built by hand to keep this portable.
    bool negative = value < 0;
    // Negated as unsigned because the magnitude of the lowest 128-bit value does not fit the
    // signed type.
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
    std::string digits;
    // The body runs once even for zero, which gives "0" and not an empty text.
    do {
        // The remainder yields the lowest digit first, so each digit goes in front: 42 gives "2",
        // then "42".
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    return fmt::format("integer `{}{}`", negative ? "-" : "", digits);
}

std::string found_string_text(std::string_view text)
{
    std::string out = "string \"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Taken as unsigned so that bytes from 0x80 up do not turn negative and pass the control
        // character test below.
        auto c = static_cast<unsigned char>(text[i]);
        // Each continue here moves the for loop to the next byte, so a character with a short
        // escape skips the tests below the switch.
        switch (c) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\0':
            out += "\\0";
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\u{{{:x}}}", c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080..U+009F, the second control block.
            out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(text[i + 1]) & 0xFF);
            ++i;
        } else {
            // Printable ASCII and the bytes of other multi-byte characters are copied unchanged,
            // so valid UTF-8 stays valid.
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

} // namespace palvo::settings
