#pragma once

#include <span>
#include <string>
#include <string_view>

// The reading texts of the settings file. The JSON argument readers say the same
// things ("invalid type: {}, expected {}" ...); these are the file reader's copies.
namespace palvo::settings {

// "invalid type: {found}, expected {expected}".
std::string invalid_type_message(std::string_view found, std::string_view expected);
// "invalid value: {found}, expected {expected}".
std::string invalid_value_message(std::string_view found, std::string_view expected);
// "unknown variant `{}`, expected {the variants}".
std::string unknown_variant_message(std::string_view text, std::span<std::string_view const> variants);
// "unknown field `{}`, expected {the fields}".
std::string unknown_field_message(std::string_view text, std::span<std::string_view const> fields);
// "duplicate field `{}`" and "missing field `{}`".
std::string duplicate_field_message(std::string_view field);
std::string missing_field_message(std::string_view field);

// "`a`" for one name, "`a` or `b`" for two, "one of `a`, `b`, `c`" for more.
std::string expected_names_text(std::span<std::string_view const> names);

// Found texts: "integer `-5`", and "string \"...\"" with '"', '\' and control
// characters escaped.
std::string found_integer_text(__int128 value);
std::string found_string_text(std::string_view text);

} // namespace palvo::settings
