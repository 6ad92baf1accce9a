#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The reading texts: what was found, what was expected, and the sentences made of them.
// Shared by the argument readers and the settings-file reader, so both say the same.
namespace palvo::wire {

// Found texts: how a value that was met is described.
std::string found_null();
std::string found_boolean(bool);
std::string found_integer(std::int64_t);
std::string found_integer(std::uint64_t);
std::string found_integer_digits(std::string_view digits); // beyond 64 bits, as written
std::string found_float(double); // shortest exact form; a whole value gets ".0"
std::string found_string(std::string_view);
std::string found_sequence();
std::string found_map();

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string name_list(std::span<std::string_view const> names);

std::string invalid_type(std::string_view found, std::string_view expected);
std::string invalid_value(std::string_view found, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view field);
std::string duplicate_field(std::string_view field);
std::string unknown_field(std::string_view field, std::span<std::string_view const> expected);
std::string unknown_variant(std::string_view variant, std::span<std::string_view const> expected);

// Expected texts.
std::string expected_struct(std::string_view name); // "struct X"
std::string expected_struct_with(std::string_view name, std::size_t fields); // "struct X with N elements"
inline constexpr std::string_view expected_fewer_elements = "fewer elements in array";
inline constexpr std::string_view expected_i64 = "i64";
inline constexpr std::string_view expected_i32 = "i32";
inline constexpr std::string_view expected_u8 = "u8";
inline constexpr std::string_view expected_u32 = "u32";
inline constexpr std::string_view expected_boolean = "a boolean";
inline constexpr std::string_view expected_string = "a string";
inline constexpr std::string_view expected_sequence = "a sequence";
inline constexpr std::string_view expected_map = "a map";
inline constexpr std::string_view expected_unit = "unit";
inline constexpr std::string_view expected_string_or_map = "string or map";
inline constexpr std::string_view expected_single_key_map = "map with a single key";

// Argument texts of the command protocol.
std::string missing_key_reason(std::string_view command, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);
std::string argument_rejection(std::string_view key, std::string_view command, std::string_view reason);
std::string state_missing_rejection(std::string_view key, std::string_view command);
std::string command_not_found(std::string_view command);
std::string json_error(std::string_view message);
std::string internal_error(std::string_view message);

} // namespace palvo::wire
