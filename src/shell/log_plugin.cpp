// The log plugin: sets up the file logger at start and takes the pages' records.
// Page records pass the same level filter as every other, so trace and debug
// from a page are accepted and then dropped.
#include "shell/log_plugin.h"

#include "base/file_logger.h"
#include "base/log.h"
#include "base/try.h"
#include "shell/app.h"
#include "shell/invocation.h"
#include "shell/plugin_arguments.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace palvo::shell {

namespace {

struct PageRecord {
    log::Level level { log::Level::Info };
    std::string message;
    std::optional<std::string> location;
    // Read so that a malformed one is refused; they are not part of the line.
    std::optional<std::string> file;
    std::optional<std::uint32_t> line;
    std::map<std::string, std::string> key_values;
};

// The page's level: 1 trace, 2 debug, 3 info, 4 warn, 5 error.
Expected<log::Level> read_log_level(wire::Json const& value)
{
    constexpr log::Level by_code[]
        = { log::Level::Trace, log::Level::Debug, log::Level::Info, log::Level::Warn, log::Level::Error };
    return by_code[TRY(wire::read_integer_within(value, 1, 5, "a log level from 1 to 5")) - 1];
}

// Reads the log command's arguments in parameter order; the first failure is the rejection.
Expected<PageRecord> read_page_record(std::string_view command, std::string_view body)
{
    auto request = wire::Request::from_text(std::string(command), body);
    PageRecord record;
    record.level = TRY(read_plugin_argument<read_log_level>(request, "level"));
    record.message = TRY(read_plugin_argument<wire::read_text>(request, "message"));
    record.location = TRY(read_optional_plugin_argument<wire::read_text>(request, "location"));
    record.file = TRY(read_optional_plugin_argument<wire::read_text>(request, "file"));
    record.line = TRY(read_optional_plugin_argument<wire::read_u32>(request, "line"));
    record.key_values
        = TRY(read_optional_plugin_argument<wire::read_text_map<wire::read_text>>(request, "keyValues"))
              .value_or(std::map<std::string, std::string> {});
    return record;
}

} // namespace

Expected<void> LogPlugin::initialize(App& app)
{
    auto folder = TRY(app.local_data_folder()) / "logs";
    auto logger = TRY(
        FileLogger::create({ .folder = std::move(folder), .product_name = app.identity().product_name }));
    log::set_sink(std::move(logger));
    return {};
}

bool LogPlugin::handle_command(std::string_view command, Invocation& invocation)
{
    if (command != "log")
        return false;
    auto record = read_page_record(command, invocation.body);
    if (!record) {
        invocation.reply.reject_text(record.error().message);
        return true;
    }
    auto target = record->location ? "webview:" + *record->location : std::string("webview");
    log::write(record->level, target, record->message);
    invocation.reply.resolve("null");
    return true;
}

} // namespace palvo::shell
