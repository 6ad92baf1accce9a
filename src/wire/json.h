#pragma once

#include "base/error.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace palvo::wire {

// A parsed argument body. Object members sit in the byte order of their keys and a
// repeated key keeps its last value, which is the order the record readers visit.
using Json = nlohmann::json;

// What replies are built from: members stay in the order they were added.
using ReplyJson = nlohmann::ordered_json;

// Adds a member to an object without looking its key up, for a key known to be new (the
// keys of a map, taken in its order): a search per member would make an object of many
// members cost their square. Reserve room first with reserve_members when the count is known.
void append_new_member(ReplyJson& object, std::string key, ReplyJson value);
void reserve_members(ReplyJson& object, std::size_t count);

inline constexpr std::size_t max_body_depth = 512;

// Parses a body in one pass without recursion. Integers too large for 64 bits keep
// their digits (see is_big_integer) instead of becoming floating point, so a reader
// can quote them as sent. Gives nothing for a text that is not JSON (a leading
// byte-order mark included) or nests deeper than `max_depth`.
std::optional<Json> parse_body(std::string_view text, std::size_t max_depth = max_body_depth);

// An integer literal beyond the 64-bit ranges, as parse_body keeps it.
bool is_big_integer(Json const&);
std::string_view big_integer_digits(Json const&);

// Compact JSON text; invalid UTF-8 in a text is written as U+FFFD, so the result is
// always valid JSON. Fails only when the library itself refuses.
Expected<std::string> dump_compact(ReplyJson const&);
Expected<std::string> dump_compact(Json const&);

} // namespace palvo::wire
