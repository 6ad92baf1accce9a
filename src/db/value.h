#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace palvo::db {

struct Null {
    bool operator==(Null const&) const = default;
};

using Blob = std::vector<std::uint8_t>;

// One bound or fetched value. Integers keep their width: ids and instants bind as
// 64-bit, priorities as 32-bit; a fetched integer is always 64-bit.
using Value = std::variant<Null, bool, std::int32_t, std::int64_t, double, std::string, Blob>;

// An absent optional binds as NULL.
template<typename T> Value optional_value(std::optional<T> const& value)
{
    if (!value)
        return Null {};
    return Value { *value };
}

} // namespace palvo::db
