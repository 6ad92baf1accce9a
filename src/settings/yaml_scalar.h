#pragma once

#include "settings/yaml_document.h"

#include <optional>
#include <string>
#include <string_view>

// What kind of value a YAML scalar is: the core schema, as the settings reader
// resolves it and as the writer must avoid when it means a text.
namespace palvo::settings {

enum class YamlScalarKind {
    Null,
    Boolean,
    Integer,
    Float,
    String,
};

// The kind of a plain (unquoted, untagged) scalar with this text.
YamlScalarKind plain_scalar_kind(std::string_view text);

// The kind of a scalar node: quoted and block scalars and "!!str" are texts,
// "!!null", "!!bool", "!!int" and "!!float" resolve their text as if plain.
YamlScalarKind scalar_kind(YamlNode const&);

// True when a plain writing of the text would read as anything but that text:
// the core schema's null, booleans and numbers, and what YAML 1.1 readers, which
// many editors and scripts still use, take for another value: the older boolean
// words ("yes", "off", ...), time stamps ("2026-12-16"), numbers in base 60
// ("12:30"), the value key "=" and the merge key "<<".
bool plain_text_reads_as_other_value(std::string_view text);

// An integer scalar's value. Decimal, "0o" octal and "0x" hexadecimal, with an
// optional sign before decimals. Values beyond 128 bits report no value.
std::optional<__int128> integer_value(std::string_view text);

// The "found" text of a scalar node in reading messages: "null", "boolean `true`",
// "integer `5`", "floating point `5.5`" or "string \"x\"".
std::string scalar_found_text(YamlNode const&);

} // namespace palvo::settings
