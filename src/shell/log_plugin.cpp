// The log plugin: sets up the file logger at start and takes the pages' records.
// Page records pass the same level filter as every other, so trace and debug
// from a page are accepted and then dropped.
#include "shell/log_plugin.h"

#include "base/file_logger.h"
#include "base/log.h"
#include "base/try.h"
#include "shell/app.h"
#include "shell/invocation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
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

// Reads the log command's arguments in parameter order by the shell's argument
// rules; the first failure is the rejection text. Kept to this one function until
// a shared reader family covers the shell's own commands.
std::expected<PageRecord, std::string> read_page_record(std::string_view command, std::string_view body)
{
    using nlohmann::json;
    auto const request = json::parse(body, nullptr, false);
    using Failure = std::unexpected<std::string>;

    auto found = [](json const& value) -> std::string {
        switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return fmt::format("boolean `{}`", value.get<bool>());
        case json::value_t::number_integer:
            return fmt::format("integer `{}`", value.get<std::int64_t>());
        case json::value_t::number_unsigned:
            return fmt::format("integer `{}`", value.get<std::uint64_t>());
        case json::value_t::number_float:
            return fmt::format("floating point `{}`", value.dump());
        case json::value_t::string:
            return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
        case json::value_t::array:
            return "sequence";
        default:
            return "map";
        }
    };
    auto fail = [&](std::string_view key, std::string const& reason) {
        return Failure(fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason));
    };
    auto wrong_type = [&](std::string_view key, json const& value, std::string_view expected) {
        return fail(key, fmt::format("invalid type: {}, expected {}", found(value), expected));
    };
    // An integer in [low, high]; anything else is refused with the expected text.
    auto integer = [&](std::string_view key, json const& value, std::int64_t low, std::int64_t high,
                       std::string_view expected) -> std::expected<std::int64_t, std::string> {
        if (!value.is_number_integer())
            return wrong_type(key, value, expected);
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
            return fail(key, fmt::format("invalid value: {}, expected {}", found(value), expected));
        auto number = value.get<std::int64_t>();
        if (number < low || number > high)
            return fail(key, fmt::format("invalid value: {}, expected {}", found(value), expected));
        return number;
    };
    auto text = [&](std::string_view key, json const& value) -> std::expected<std::string, std::string> {
        if (!value.is_string())
            return wrong_type(key, value, "a string");
        return value.get<std::string>();
    };
    // A required key must be present (null is a value); an optional one may be
    // missing or null.
    auto required = [&](char const* key) -> std::expected<json const*, std::string> {
        auto member = request.is_object() ? request.find(key) : request.end();
        if (!request.is_object() || member == request.end())
            return fail(key, fmt::format("command {} missing required key {}", command, key));
        return &*member;
    };
    auto optional = [&](char const* key) -> json const* {
        if (!request.is_object())
            return nullptr;
        auto member = request.find(key);
        return member == request.end() || member->is_null() ? nullptr : &*member;
    };

    PageRecord record;
    constexpr log::Level by_code[]
        = { log::Level::Trace, log::Level::Debug, log::Level::Info, log::Level::Warn, log::Level::Error };
    auto level = TRY(required("level"));
    record.level = by_code[TRY(integer("level", *level, 1, 5, "a log level from 1 to 5")) - 1];
    auto message = TRY(required("message"));
    record.message = TRY(text("message", *message));
    if (auto value = optional("location"))
        record.location = TRY(text("location", *value));
    if (auto value = optional("file"))
        record.file = TRY(text("file", *value));
    if (auto value = optional("line"))
        record.line = static_cast<std::uint32_t>(TRY(integer("line", *value, 0, UINT32_MAX, "u32")));
    if (auto value = optional("keyValues")) {
        if (!value->is_object())
            return wrong_type("keyValues", *value, "a map");
        for (auto const& [key, item] : value->items())
            record.key_values.emplace(key, TRY(text("keyValues", item)));
    }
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
        invocation.reply.reject_text(record.error());
        return true;
    }
    auto target = record->location ? "webview:" + *record->location : std::string("webview");
    log::write(record->level, target, record->message);
    invocation.reply.resolve("null");
    return true;
}

} // namespace palvo::shell
