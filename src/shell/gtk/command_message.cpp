// Reading a page's command message: the size and depth limits come first, so a
// hostile text is refused before the parser or any command sees it.
#include "shell/gtk/command_message.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace palvo::shell::gtk {

int json_nesting_depth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        switch (c) {
        case '"':
            in_string = true;
            break;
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

    auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_discarded())
        return std::unexpected(Error { "invalid command message: not valid JSON" });
    if (!message.is_object())
        return std::unexpected(Error { "invalid command message: expected an object with `cmd` and `args`" });
    auto command = message.find("cmd");
    if (command == message.end() || !command->is_string() || command->get_ref<std::string const&>().empty())
        return std::unexpected(Error { "invalid command message: `cmd` must be a non-empty string" });
    auto args = message.find("args");
    if (args == message.end() || !args->is_object())
        return std::unexpected(Error { "invalid command message: `args` must be an object" });

    return CommandMessage {
        .command = command->get<std::string>(),
        .body = args->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
    };
}

} // namespace palvo::shell::gtk
