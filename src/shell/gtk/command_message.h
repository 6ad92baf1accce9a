#pragma once

#include "base/error.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace palvo::shell::gtk {

// The largest message a page may send, and how deep its arguments may nest.
inline constexpr std::size_t max_command_message_bytes = 16 * 1024 * 1024;
inline constexpr int max_command_args_depth = 128;

// One command call as the page API sends it: the JSON text of { cmd, args }.
struct CommandMessage {
    std::string command;
    std::string body; // the args as the page wrote them: any JSON value, lexemes intact
    std::string token; // the sending page API's secret; empty when absent
};

// Checks size, nesting and shape before anything runs; the error is the
// rejection text the page receives.
Expected<CommandMessage> parse_command_message(std::string_view text);

// The deepest nesting of arrays and objects in JSON text (strings skipped); a
// scan, so it costs no recursion however deep the text goes.
int json_nesting_depth(std::string_view text);

} // namespace palvo::shell::gtk
