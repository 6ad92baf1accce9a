#pragma once

#include "base/error.h"
#include "base/try.h"
#include "wire/json.h"
#include "wire/messages.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Reading one JSON value as one typed value. A failure carries the reader's message
// ("invalid type: null, expected i64"), which the argument readers wrap.
namespace palvo::wire {

// How a met value is described in a message.
std::string found_text(Json const&);

// An integer from `low` to `high`; anything else is refused with the `expected` text.
Expected<std::int64_t> read_integer_within(
    Json const&, std::int64_t low, std::int64_t high, std::string_view expected);

Expected<std::int64_t> read_i64(Json const&);
Expected<std::int32_t> read_i32(Json const&);
Expected<std::uint8_t> read_u8(Json const&);
Expected<std::uint32_t> read_u32(Json const&);
Expected<bool> read_bool(Json const&);
Expected<std::string> read_text(Json const&);

// The value type a reader gives.
template<auto Reader>
using ReadType = typename std::invoke_result_t<decltype(Reader), Json const&>::value_type;

// null is no value; anything else goes to the inner reader.
template<auto Reader> Expected<std::optional<ReadType<Reader>>> read_nullable(Json const& value)
{
    if (value.is_null())
        return std::optional<ReadType<Reader>> {};
    return std::optional<ReadType<Reader>> { TRY(Reader(value)) };
}

// null is the type's default value; anything else goes to the inner reader.
template<auto Reader> Expected<ReadType<Reader>> read_null_as_default(Json const& value)
{
    if (value.is_null())
        return ReadType<Reader> {};
    return Reader(value);
}

// A JSON array, every element read in order; the first failing element decides.
template<auto Reader> Expected<std::vector<ReadType<Reader>>> read_list(Json const& value)
{
    if (!value.is_array())
        return std::unexpected(Error { invalid_type(found_text(value), expected_sequence) });
    std::vector<ReadType<Reader>> out;
    out.reserve(value.size());
    for (auto const& element : value)
        out.push_back(TRY(Reader(element)));
    return out;
}

// A JSON object of text keys, values read in the byte order of their keys.
template<auto Reader> Expected<std::map<std::string, ReadType<Reader>>> read_text_map(Json const& value)
{
    if (!value.is_object())
        return std::unexpected(Error { invalid_type(found_text(value), expected_map) });
    std::map<std::string, ReadType<Reader>> out;
    for (auto const& [key, member] : value.items())
        out.emplace(key, TRY(Reader(member)));
    return out;
}

// An enumeration's texts, indexed by the enumerator's value.
template<typename E, std::size_t N> struct EnumTexts {
    std::array<std::string_view, N> texts;

    // A value outside the enumeration (only a cast makes one) reads as the first text.
    constexpr std::string_view text(E value) const
    {
        auto index = static_cast<std::size_t>(value);
        return index < N ? texts[index] : texts[0];
    }
    // The enumerator of a text, compared exactly; else the unknown-variant message.
    Expected<E> parse(std::string_view text) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (texts[i] == text)
                return static_cast<E>(i);
        }
        return std::unexpected(Error { unknown_variant(text, std::span<std::string_view const>(texts)) });
    }
};

// The variant name of an enumeration value: a text, or a map of one member whose
// value is null. Gives the variant text (pointing into the value).
Expected<std::string_view> read_variant_name(Json const&);

template<auto const& Texts> auto read_enum(Json const& value) -> decltype(Texts.parse(std::string_view {}))
{
    auto name = TRY(read_variant_name(value));
    auto parsed = TRY(Texts.parse(name));
    if (value.is_object() && !value.begin()->is_null()) // a variant of ours carries no data
        return std::unexpected(Error { invalid_type(found_text(*value.begin()), expected_unit) });
    return parsed;
}

} // namespace palvo::wire
