// Core-schema resolution of YAML scalars, shared by the settings reader (what a
// value is) and the writer (when a text must be quoted to stay a text).
#include "settings/yaml_scalar.h"

#include "wire/messages.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace palvo::settings {

namespace {

// What "!!" stands for in a full tag; scalar_kind cuts it off to compare the bare name.
constexpr std::string_view core_tag_prefix = "tag:yaml.org,2002:";

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Empty text is refused, so a prefix or sign without digits, such as "0x" or "-", does not count
// as an integer.
bool all_of(std::string_view text, bool (*accept)(char))
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!accept(c))
            return false;
    }
    return true;
}

bool is_octal_digit(char c)
{
    return c >= '0' && c <= '7';
}

bool is_hex_digit(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> words)
{
    for (auto word : words) {
        if (text == word)
            return true;
    }
    return false;
}

// Empty text is a null too: it is what a key with nothing after its colon holds.
bool is_null_text(std::string_view text)
{
    return is_one_of(text, { "", "~", "null", "Null", "NULL" });
}

bool is_boolean_text(std::string_view text)
{
    return is_one_of(text, { "true", "True", "TRUE", "false", "False", "FALSE" });
}

// The prefixes are tried before a sign is dropped, so a sign goes with decimals only: "-0x1F"
// fails at the "x" and ends up a string.
bool is_integer_text(std::string_view text)
{
    if (text.starts_with("0o"))
        return all_of(text.substr(2), is_octal_digit);
    if (text.starts_with("0x"))
        return all_of(text.substr(2), is_hex_digit);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return all_of(text, is_digit);
}

// [-+]? ( \. [0-9]+ | [0-9]+ ( \. [0-9]* )? ) ( [eE] [-+]? [0-9]+ )?, and the infinities and NaN.
bool is_float_text(std::string_view text)
{
    // NaN is tested before the sign is dropped and the infinities after it, so "-.inf" is a float
    // but "-.nan" is not.
    if (is_one_of(text, { ".nan", ".NaN", ".NAN" }))
        return true;
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (is_one_of(text, { ".inf", ".Inf", ".INF" }))
        return true;
    std::size_t at = 0;
    // Moves past a run of digits and returns its length; zero is allowed, and the caller decides
    // whether that is an error.
    auto digits = [&] {
        std::size_t start = at;
        while (at < text.size() && is_digit(text[at]))
            ++at;
        return at - start;
    };
    std::size_t whole = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Digits are needed on at least one side of the point: "5." and ".5" pass, "." alone does
        // not.
        if (digits() == 0 && whole == 0)
            return false;
    } else if (whole == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        if (digits() == 0)
            return false;
    }
    // Leftover characters make it a text: "1.2.3" stops at the second point.
    return at == text.size();
}

// Expects a text that is_float_text accepted; after the sign is dropped, the code reads the first
// character without checking for empty text.
double float_value(std::string_view text)
{
    bool negative = !text.empty() && text.front() == '-';
    // from_chars takes no leading plus, so either sign is dropped here and a minus is applied to
    // the result.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.size() == 4 && text.front() == '.' && (text[1] == 'n' || text[1] == 'N'))
        return std::numeric_limits<double>::quiet_NaN();
    if (text.size() == 4 && text.front() == '.') {
        double infinity = std::numeric_limits<double>::infinity();
        return negative ? -infinity : infinity;
    }
    // from_chars wants a digit before the point.
    std::string digits;
    if (text.front() == '.')
        digits.push_back('0');
    digits.append(text);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return negative ? -value : value;
}

// Shortest text that reads back exactly; a whole value keeps a ".0".
std::string float_text(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    std::array<char, 64> buffer {};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    // An exponent also marks the text as a float: 5 becomes "5.0", while "1e+30" stays as it is.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// fmt prints 128-bit integers itself; the digits are built by hand to keep this portable.
std::string decimal_text(__int128 value)
{
    bool negative = value < 0;
    // Negating as unsigned keeps the lowest 128-bit value from overflowing, as its magnitude does
    // not fit the signed type.
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
    std::string digits;
    // Digits come out lowest first, so they are inserted at the front. The body runs once even for
    // zero, which gives "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits.insert(digits.begin(), '-');
    return digits;
}

// What YAML 1.1 readers take as a date or a time stamp: it starts with a date
// "2026-12-16" (month and day of one or two digits once a time follows). Any text
// that starts so is quoted, which costs nothing where it was no time stamp.
bool starts_like_old_timestamp(std::string_view text)
{
    auto digits = [&](std::size_t& at, std::size_t fewest, std::size_t most) {
        std::size_t start = at;
        while (at < text.size() && at - start < most && is_digit(text[at]))
            ++at;
        return at - start >= fewest;
    };
    std::size_t at = 0;
    // The order of the tests matters: each length check guards the read after it, and at++ steps
    // over the dash. "2026-1-5" passes with one-digit month and day.
    if (!digits(at, 4, 4) || at >= text.size() || text[at++] != '-' || !digits(at, 1, 2) || at >= text.size()
        || text[at++] != '-' || !digits(at, 1, 2))
        return false;
    // The day takes at most two digits, so "2026-12-160" stops at the last "0" and is no date.
    return at == text.size() || text[at] == 'T' || text[at] == 't' || text[at] == ' ' || text[at] == '\t';
}

// YAML 1.1's numbers in base 60: [-+]?[0-9][0-9_]*(:[0-5]?[0-9])+(\.[0-9_]*)?
bool is_old_sexagesimal(std::string_view text)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at >= text.size() || !is_digit(text[at]))
        return false;
    while (at < text.size() && (is_digit(text[at]) || text[at] == '_'))
        ++at;
    int groups = 0;
    while (at < text.size() && text[at] == ':') {
        ++at;
        std::size_t start = at;
        // A group takes at most two digits, and two digits may not exceed 59: "12:30" passes,
        // "12:75" is refused, and "12:300" leaves a "0" that fails the final length check.
        while (at < text.size() && is_digit(text[at]) && at - start < 2)
            ++at;
        if (at == start || (at - start == 2 && text[start] > '5'))
            return false;
        ++groups;
    }
    if (groups == 0)
        return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && (is_digit(text[at]) || text[at] == '_'))
            ++at;
    }
    return at == text.size();
}

} // namespace

YamlScalarKind plain_scalar_kind(std::string_view text)
{
    if (is_null_text(text))
        return YamlScalarKind::Null;
    if (is_boolean_text(text))
        return YamlScalarKind::Boolean;
    // Integers must be tested before floats, because "12" matches both patterns.
    if (is_integer_text(text))
        return YamlScalarKind::Integer;
    if (is_float_text(text))
        return YamlScalarKind::Float;
    return YamlScalarKind::String;
}

YamlScalarKind scalar_kind(YamlNode const& node)
{
    if (node.tag.empty())
        return node.plain ? plain_scalar_kind(node.text) : YamlScalarKind::String;
    if (node.tag.starts_with(core_tag_prefix)) {
        std::string_view name = std::string_view(node.tag).substr(core_tag_prefix.size());
        // The tag does not force its kind, it only lets the text resolve, even when quoted: "!!int
        // 5.5" is a float and "!!int abc" a string.
        if (is_one_of(name, { "null", "bool", "int", "float" }))
            return plain_scalar_kind(node.text);
    }
    // "!!str", the non-specific "!" and tags of our own making all keep the text.
    return YamlScalarKind::String;
}

// Empty text gives true as well, since it resolves to null.
bool plain_text_reads_as_other_value(std::string_view text)
{
    return plain_scalar_kind(text) != YamlScalarKind::String
        || is_one_of(text,
            { "y", "Y", "yes", "Yes", "YES", "n", "N", "no", "No", "NO", "on", "On", "ON", "off", "Off",
                "OFF", "=", "<<" })
        || starts_like_old_timestamp(text) || is_old_sexagesimal(text);
}

// Expects a text that is_integer_text accepted: characters are converted without being checked.
std::optional<__int128> integer_value(std::string_view text)
{
    int base = 10;
    bool negative = false;
    if (text.starts_with("0o")) {
        base = 8;
        text.remove_prefix(2);
    } else if (text.starts_with("0x")) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    constexpr auto limit = std::numeric_limits<__int128>::max();
    __int128 value = 0;
    for (char c : text) {
        // Setting bit 0x20 folds upper case to lower, so "F" and "f" both give 15.
        int digit = is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        // Tested before multiplying, since signed overflow is undefined. With a limit of 127 in
        // base 10, a value of 12 may take a 7, as (127 - 7) / 10 is 12, but not an 8, as (127 - 8)
        // / 10 is 11.
        if (value > (limit - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    // The magnitude is at most the positive maximum, so the negation cannot overflow.
    return negative ? -value : value;
}

std::string scalar_found_text(YamlNode const& node)
{
    switch (scalar_kind(node)) {
    case YamlScalarKind::Null:
        return wire::found_null();
    case YamlScalarKind::Boolean:
        // The first letter decides, as the kind admits only the spellings of true and false; it
        // also rules out empty text.
        return wire::found_boolean(node.text.front() == 't' || node.text.front() == 'T');
    case YamlScalarKind::Integer:
        // The value is printed in decimal whatever its spelling: "0x1F" is reported as 31 and
        // "007" as 7.
        if (auto value = integer_value(node.text))
            return wire::found_integer_digits(decimal_text(*value));
        // Too large for 128 bits: the digits are reported as written, without a leading plus.
        return wire::found_integer_digits(
            node.text.front() == '+' ? std::string_view(node.text).substr(1) : std::string_view(node.text));
    case YamlScalarKind::Float:
        return fmt::format("floating point `{}`", float_text(float_value(node.text)));
    case YamlScalarKind::String:
        break;
    }
    return wire::found_string(node.text);
}

} // namespace palvo::settings
