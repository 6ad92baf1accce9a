#pragma once

#include "wire/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace palvo::wire {

// An optional value as JSON: null when absent.
template<typename T> ReplyJson nullable_json(std::optional<T> const& value)
{
    return value ? ReplyJson(*value) : ReplyJson(nullptr);
}

// A command's error record: {"code", "message"}, in that order.
inline ReplyJson command_error_json(std::string_view code, std::string_view message)
{
    ReplyJson out = ReplyJson::object();
    out["code"] = std::string(code);
    out["message"] = std::string(message);
    return out;
}

} // namespace palvo::wire
