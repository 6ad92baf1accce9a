#pragma once

#include "base/error.h"
#include "wire/argument_reader.h"

#include <optional>
#include <string>
#include <string_view>

// The shell's own commands read their arguments with the readers every command
// uses, so they reject with the same texts; the rejection comes back as a plain
// error whose message the command answers with.
namespace palvo::shell {

template<auto Reader>
Expected<wire::ReadType<Reader>> read_plugin_argument(wire::Request const& request, std::string_view key)
{
    auto value = wire::read_argument<Reader>(request, key);
    if (!value) // an argument rejection is always a text
        return std::unexpected(Error { value.error().value.template get<std::string>() });
    return std::move(*value);
}

// A key the command may go without: absent or null is no value.
template<auto Reader>
Expected<std::optional<wire::ReadType<Reader>>> read_optional_plugin_argument(
    wire::Request const& request, std::string_view key)
{
    auto const& body = request.body();
    if (!body.is_object() || body.find(key) == body.end())
        return std::optional<wire::ReadType<Reader>> {};
    return read_plugin_argument<wire::read_nullable<Reader>>(request, key);
}

} // namespace palvo::shell
