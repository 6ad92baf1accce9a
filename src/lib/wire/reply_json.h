#pragma once

#include "lib/wire/json.h"

#include <optional>

namespace palvo::wire {

// An optional value as JSON: null when absent.
template<typename T> ReplyJson nullable_json(std::optional<T> const& value)
{
    return value ? ReplyJson(*value) : ReplyJson(nullptr);
}

} // namespace palvo::wire
