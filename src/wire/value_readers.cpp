// Readers of single values: integers of each width, booleans, texts, variant names.
#include "wire/value_readers.h"

namespace palvo::wire {

namespace {

// Turns single JSON values into C++ values, or into an error saying what was found and what was
// expected. The fixed-width integer readers take their range from the target type and share one
// range check, which makes the closing cast lossless. A value of the wrong kind gives an invalid
// type error, worded through found_text; one of the right kind with unfit content gives an invalid
// value error.
template<typename T> Expected<T> read_integer(Json const& value, std::string_view expected)
{
    auto number = TRY(read_integer_within(value, std::numeric_limits<T>::min(),
        static_cast<std::int64_t>(std::numeric_limits<T>::max()), expected));
    return static_cast<T>(number);
}

} // namespace

Expected<std::int64_t> read_integer_within(
    Json const& value, std::int64_t low, std::int64_t high, std::string_view expected)
{
    switch (value.type()) {
    case Json::value_t::number_integer: {
        auto number = value.get<std::int64_t>();
        if (number < low || number > high)
            return std::unexpected(Error { invalid_value(found_integer(number), expected) });
        return number;
    }
    case Json::value_t::number_unsigned: {
        auto number = value.get<std::uint64_t>();
        // The signs of the bounds are tested before they are cast, since a negative bound would
        // turn into a huge unsigned number. For read_i32 the low bound -2147483648 would become
        // 18446744071562067968, and even 5 would be refused as too small.
        if (high < 0 || number > static_cast<std::uint64_t>(high)
            || (low > 0 && number < static_cast<std::uint64_t>(low)))
            return std::unexpected(Error { invalid_value(found_integer(number), expected) });
        return static_cast<std::int64_t>(number);
    }
    // A big integer is held as a binary value. It is refused without comparing, but as an integer
    // out of range, while other binary values fall through to the type error.
    case Json::value_t::binary:
        if (is_big_integer(value))
            return std::unexpected(
                Error { invalid_value(found_integer_digits(big_integer_digits(value)), expected) });
        break;
    default:
        break;
    }
    // Floats end here too, so 3.0 is refused as a type even where 3 would fit.
    return std::unexpected(Error { invalid_type(found_text(value), expected) });
}

std::string found_text(Json const& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return found_null();
    case Json::value_t::boolean:
        return found_boolean(value.get<bool>());
    case Json::value_t::number_integer:
        return found_integer(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return found_integer(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return found_float(value.get<double>());
    case Json::value_t::string:
        return found_string(value.get_ref<std::string const&>());
    case Json::value_t::array:
        return found_sequence();
    case Json::value_t::object:
        return found_map();
    case Json::value_t::binary:
        if (is_big_integer(value))
            return found_integer_digits(big_integer_digits(value));
        return "bytes";
    case Json::value_t::discarded:
        break;
    }
    return "unknown value";
}

Expected<std::int64_t> read_i64(Json const& value)
{
    return read_integer<std::int64_t>(value, expected_i64);
}

Expected<std::int32_t> read_i32(Json const& value)
{
    return read_integer<std::int32_t>(value, expected_i32);
}

Expected<std::uint8_t> read_u8(Json const& value)
{
    // The range is 0 to 255: both 256 and -1 are integers, so they give an invalid value, not an
    // invalid type.
    return read_integer<std::uint8_t>(value, expected_u8);
}

Expected<std::uint32_t> read_u32(Json const& value)
{
    return read_integer<std::uint32_t>(value, expected_u32);
}

Expected<bool> read_bool(Json const& value)
{
    if (!value.is_boolean())
        return std::unexpected(Error { invalid_type(found_text(value), expected_boolean) });
    return value.get<bool>();
}

Expected<std::string> read_text(Json const& value)
{
    if (!value.is_string())
        return std::unexpected(Error { invalid_type(found_text(value), expected_string) });
    return value.get<std::string>();
}

Expected<std::string_view> read_variant_name(Json const& value)
{
    // The view points into the JSON value, here and for the object key below, so the value must
    // outlive the result.
    if (value.is_string())
        return std::string_view { value.get_ref<std::string const&>() };
    if (value.is_object()) {
        // Refuses the empty object as well, so begin() below has a member to read. What stands
        // under the key is not looked at: {"done": 5} gives "done".
        if (value.size() != 1)
            return std::unexpected(Error { invalid_value(found_map(), expected_single_key_map) });
        return std::string_view { value.begin().key() };
    }
    return std::unexpected(Error { invalid_type(found_text(value), expected_string_or_map) });
}

} // namespace palvo::wire
