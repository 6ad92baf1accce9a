// The plain argument readers: a boolean, an 8-bit integer, a text.
#include "wire/argument_reader.h"

namespace palvo::wire {

ArgResult<bool> read_bool_arg(Request const& request, std::string_view key)
{
    return read_argument<read_bool>(request, key);
}

ArgResult<std::uint8_t> read_u8_arg(Request const& request, std::string_view key)
{
    return read_argument<read_u8>(request, key);
}

ArgResult<std::string> read_text_arg(Request const& request, std::string_view key)
{
    return read_argument<read_text>(request, key);
}

} // namespace palvo::wire
