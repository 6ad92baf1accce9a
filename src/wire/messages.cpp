// Every reading text in one place. The page and the tests compare them byte for byte.
#include "wire/messages.h"

#include <fmt/format.h>

#include <cmath>

namespace palvo::wire {

// Sentences are built in layers: a found text and an expected text go into a reason, and
// argument_rejection can wrap a reason with its key and command. For example, a null for a u8
// gives "invalid args `id` for command `open`: invalid type: null, expected u8". Nothing is shared
// between calls. Pieces are inserted as given, and only found_string escapes its input, so names
// and messages appear raw.
std::string found_null()
{
    return "null";
}

std::string found_boolean(bool value)
{
    return value ? "boolean `true`" : "boolean `false`";
}

std::string found_integer(std::int64_t value)
{
    return fmt::format("integer `{}`", value);
}

// The unsigned overload keeps values above the signed maximum, such as 18446744073709551615, from
// turning negative. A plain int argument matches neither overload better and does not compile
// without a cast.
std::string found_integer(std::uint64_t value)
{
    return fmt::format("integer `{}`", value);
}

// The digits are not checked; a leading minus sign stays part of the text.
std::string found_integer_digits(std::string_view digits)
{
    return fmt::format("integer `{}`", digits);
}

std::string found_float(double value)
{
    std::string text;
    // Non-finite values are split off first, as their texts hold neither "." nor "e" in the case
    // of "inf" and would gain a ".0" below.
    if (std::isnan(value))
        text = "NaN";
    else if (std::isinf(value))
        text = value < 0 ? "-inf" : "inf";
    else {
        text = fmt::format("{}", value); // shortest form that reads back exactly
        // 3.0 formats as "3" and becomes "3.0", so it can't be mistaken for an integer; 0.5 and
        // 1e+30 already show what they are.
        if (text.find_first_of(".e") == std::string::npos)
            text += ".0";
    }
    return fmt::format("floating point `{}`", text);
}

std::string found_string(std::string_view text)
{
    std::string out = "string \"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A final byte gets 0 as its successor, so a trailing 0xC2 is not taken for a control
        // character and is copied as it is.
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == 0xc2 && next >= 0x80 && next <= 0x9f) { // a C1 control character
            out += fmt::format("\\u{{{:x}}}", next);
            ++i;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            if (c < 0x20 || c == 0x7f)
                out += fmt::format("\\u{{{:x}}}", c);
            else
                out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

std::string found_sequence()
{
    return "sequence";
}

std::string found_map()
{
    return "map";
}

// Names keep the caller's order, and lists of three or more have no "or" before the last.
std::string name_list(std::span<std::string_view const> names)
{
    switch (names.size()) {
    case 0:
        return "nothing";
    case 1:
        return fmt::format("`{}`", names[0]);
    case 2:
        return fmt::format("`{}` or `{}`", names[0], names[1]);
    default:
        std::string out = "one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += fmt::format("`{}`", names[i]);
        }
        return out;
    }
}

std::string invalid_type(std::string_view found, std::string_view expected)
{
    return fmt::format("invalid type: {}, expected {}", found, expected);
}

std::string invalid_value(std::string_view found, std::string_view expected)
{
    return fmt::format("invalid value: {}, expected {}", found, expected);
}

// The number follows without a colon, unlike the two texts above: "invalid length 1, expected
// struct P with 2 elements".
std::string invalid_length(std::size_t length, std::string_view expected)
{
    return fmt::format("invalid length {}, expected {}", length, expected);
}

std::string missing_field(std::string_view field)
{
    return fmt::format("missing field `{}`", field);
}

std::string duplicate_field(std::string_view field)
{
    return fmt::format("duplicate field `{}`", field);
}

std::string unknown_field(std::string_view field, std::span<std::string_view const> expected)
{
    // Without this case name_list would end the sentence with "expected nothing".
    if (expected.empty())
        return fmt::format("unknown field `{}`, there are no fields", field);
    return fmt::format("unknown field `{}`, expected {}", field, name_list(expected));
}

std::string unknown_variant(std::string_view variant, std::span<std::string_view const> expected)
{
    if (expected.empty())
        return fmt::format("unknown variant `{}`, there are no variants", variant);
    return fmt::format("unknown variant `{}`, expected {}", variant, name_list(expected));
}

std::string expected_struct(std::string_view name)
{
    return fmt::format("struct {}", name);
}

// Only a count of one takes the singular; zero reads "0 elements".
std::string expected_struct_with(std::string_view name, std::size_t fields)
{
    return fmt::format("struct {} with {} {}", name, fields, fields == 1 ? "element" : "elements");
}

// This takes the command before the key, while argument_rejection and state_missing_rejection take
// the key first. All are string views, so swapped arguments compile and merely give a wrong
// sentence.
std::string missing_key_reason(std::string_view command, std::string_view key)
{
    return fmt::format("command {} missing required key {}", command, key);
}

std::string bytes_payload_reason(std::string_view command, std::string_view key)
{
    return fmt::format(
        "command {} expected a value for key {} but the IPC call used a bytes payload", command, key);
}

// The reason goes last and unquoted, so it can be a complete sentence from the functions above.
std::string argument_rejection(std::string_view key, std::string_view command, std::string_view reason)
{
    return fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason);
}

std::string state_missing_rejection(std::string_view key, std::string_view command)
{
    return fmt::format("state `{}` is not registered for command `{}`", key, command);
}

// The name stands without backticks here, unlike in the two rejections above.
std::string command_not_found(std::string_view command)
{
    return fmt::format("Command {} not found", command);
}

std::string json_error(std::string_view message)
{
    return fmt::format("JSON error: {}", message);
}

std::string internal_error(std::string_view message)
{
    return fmt::format("internal error: {}", message);
}

} // namespace palvo::wire
