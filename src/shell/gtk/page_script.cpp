// Texts the shell sends into pages: event dispatches and command replies.
#include "shell/gtk/page_script.h"

#include <nlohmann/json.hpp>

namespace palvo::shell::gtk {

namespace {

// U+2028 and U+2029 end a line in older script grammars; inside JSON they can
// only stand in strings, where their escapes mean the same.
std::string escape_line_separators(std::string_view json)
{
    std::string result;
    result.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80'
            && (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            result += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        result += json[i];
    }
    return result;
}

} // namespace

Expected<std::string> event_dispatch_script(std::string_view event, std::string_view payload_json)
{
    if (payload_json.empty())
        payload_json = "null";
    if (!nlohmann::json::accept(payload_json))
        return std::unexpected(Error { "event payload is not valid JSON" });
    auto name
        = nlohmann::json(std::string(event)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "window.__PALVO_SHELL__?.__dispatch(" + name + "," + escape_line_separators(payload_json) + ");";
}

} // namespace palvo::shell::gtk
