// Reading a page's command message: the size and depth limits come first, so a
// hostile text is refused before the parser or any command sees it. The args
// go on as the page wrote them, so the argument readers see every number's
// lexeme and a body of any shape. The body parser of the argument readers
// decides whether the message is JSON (a number of any size is; a byte-order
// mark is not), and the args are cut only from a text it took whole.
#include "shell/gtk/command_message.h"

#include "wire/json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace palvo::shell::gtk {

namespace {

bool is_json_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skip_blanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_json_blank(text[at]))
        ++at;
    return at;
}

// Just past the string whose opening quote is at `at`.
std::size_t string_end(std::string_view text, std::size_t at)
{
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

// Just past the value that starts at `at`.
std::size_t value_end(std::string_view text, std::size_t at)
{
    int depth = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '"') {
            at = string_end(text, at);
            if (depth == 0)
                return at;
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0)
                return at;
            if (--depth == 0)
                return at + 1;
        } else if (depth == 0 && (c == ',' || is_json_blank(c))) {
            return at;
        }
        ++at;
    }
    return at;
}

// The text of the root object's member `key`, the last one when the key repeats
// (as the parser keeps it). The text is already known to be a valid JSON object.
std::string_view member_text(std::string_view text, std::string_view key)
{
    std::string_view found;
    auto at = skip_blanks(text, 0) + 1; // past "{"
    for (;;) {
        at = skip_blanks(text, at);
        if (at >= text.size() || text[at] != '"')
            return found;
        auto key_end = string_end(text, at);
        auto written = text.substr(at, key_end - at);
        bool matches = written.find('\\') == std::string_view::npos
            ? written.substr(1, written.size() - 2) == key
            : nlohmann::json::parse(written, nullptr, false) == key;
        auto value_start = skip_blanks(text, skip_blanks(text, key_end) + 1); // past ":"
        at = value_end(text, value_start);
        if (matches)
            found = text.substr(value_start, at - value_start);
        at = skip_blanks(text, at) + 1; // past "," or "}"
    }
}

} // namespace

int json_nesting_depth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    for (std::size_t at = 0; at < text.size();) {
        switch (text[at]) {
        case '"':
            at = string_end(text, at);
            continue;
        case '[':
        case '{':
            deepest = std::max(deepest, ++depth);
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
        ++at;
    }
    return deepest;
}

Expected<CommandMessage> parse_command_message(std::string_view text)
{
    if (text.size() > max_command_message_bytes)
        return std::unexpected(Error {
            fmt::format("invalid command message: larger than {} bytes", max_command_message_bytes) });
    // The envelope object is one level above the arguments.
    if (json_nesting_depth(text) > max_command_args_depth + 1)
        return std::unexpected(Error { fmt::format(
            "invalid command message: arguments nest deeper than {} levels", max_command_args_depth) });

    auto parsed = wire::parse_body(text);
    if (!parsed)
        return std::unexpected(Error { "invalid command message: not valid JSON" });
    auto const& message = *parsed;
    if (!message.is_object())
        return std::unexpected(Error { "invalid command message: expected an object with `cmd` and `args`" });
    auto command = message.find("cmd");
    if (command == message.end() || !command->is_string() || command->get_ref<std::string const&>().empty())
        return std::unexpected(Error { "invalid command message: `cmd` must be a non-empty string" });
    if (!message.contains("args"))
        return std::unexpected(Error { "invalid command message: `args` is missing" });

    auto token = message.find("token");
    return CommandMessage {
        .command = command->get<std::string>(),
        .body = std::string(member_text(text, "args")),
        .token = token != message.end() && token->is_string() ? token->get<std::string>() : std::string(),
    };
}

} // namespace palvo::shell::gtk
