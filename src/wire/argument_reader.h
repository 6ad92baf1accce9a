#pragma once

#include "wire/answer.h"
#include "wire/messages.h"
#include "wire/request.h"
#include "wire/value_readers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace palvo::wire {

// Reads the argument under the key with the value reader; a failure becomes the
// rejection "invalid args `{key}` for command `{command}`: {reason}".
template<auto Reader> ArgResult<ReadType<Reader>> read_argument(Request const& request, std::string_view key)
{
    auto rejected = [&](Error const& reason) {
        return std::unexpected(Rejection::text(argument_rejection(key, request.command(), reason.message)));
    };
    auto member = request.find(key);
    if (!member)
        return rejected(member.error());
    auto value = Reader(**member);
    if (!value)
        return rejected(value.error());
    return std::move(*value);
}

// The plain readers of the argument table.
ArgResult<bool> read_bool_arg(Request const&, std::string_view key);
ArgResult<std::uint8_t> read_u8_arg(Request const&, std::string_view key);
ArgResult<std::string> read_text_arg(Request const&, std::string_view key);

} // namespace palvo::wire
