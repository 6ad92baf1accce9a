#pragma once

#include "base/error.h"
#include "base/try.h"
#include "wire/json.h"
#include "wire/messages.h"
#include "wire/value_readers.h"

#include <array>
#include <bitset>
#include <span>
#include <string_view>

// Reading a record from a JSON object (members by key) or a JSON array (values in
// declaration order). Each record reader is a small table of fields:
//
//     constexpr wire::Field<CreateTaskInput> fields[] = {
//         wire::field<&CreateTaskInput::title, wire::read_text>("title", wire::Presence::Required),
//         ...
//     };
//     constexpr wire::RecordShape<CreateTaskInput> shape { "CreateTaskInput", fields };
//     return wire::read_record(value, shape);
namespace palvo::wire {

enum class Presence {
    Required, // absent: "missing field"; in an array, a short array ends before it
    Optional, // absent from an object: the default; in an array its place must be there
    Defaulted, // absent from an object or past the end of an array: the default
};

enum class UnknownKeys {
    Ignore,
    Reject, // "unknown field `{}`, expected ..."
};

template<typename Record> struct Field {
    std::string_view key;
    Presence presence;
    Expected<void> (*read)(Json const&, Record&);
};

template<typename Record> struct RecordShape {
    std::string_view name;
    std::span<Field<Record> const> fields;
    UnknownKeys unknown_keys { UnknownKeys::Ignore };
    // The field keys, for the unknown-field message (only when keys are rejected).
    std::span<std::string_view const> keys {};
};

template<typename T> struct MemberOf;
template<typename Record, typename Value> struct MemberOf<Value Record::*> {
    using RecordType = Record;
};

// A field read by Reader into the member, the record's default staying when absent.
template<auto Member, auto Reader>
constexpr Field<typename MemberOf<decltype(Member)>::RecordType> field(
    std::string_view key, Presence presence)
{
    using Record = typename MemberOf<decltype(Member)>::RecordType;
    return { key, presence, [](Json const& value, Record& record) -> Expected<void> {
                record.*Member = TRY(Reader(value));
                return {};
            } };
}

template<typename Record>
Expected<Record> read_record_object(Json const& value, RecordShape<Record> const& shape)
{
    Record record {};
    std::bitset<32> seen;
    for (auto const& [key, member] : value.items()) { // byte order of the keys
        std::size_t index = 0;
        while (index < shape.fields.size() && shape.fields[index].key != key)
            ++index;
        if (index == shape.fields.size()) {
            if (shape.unknown_keys == UnknownKeys::Reject)
                return std::unexpected(Error { unknown_field(key, shape.keys) });
            continue;
        }
        TRY(shape.fields[index].read(member, record));
        seen.set(index);
    }
    for (std::size_t index = 0; index < shape.fields.size(); ++index) {
        if (!seen.test(index) && shape.fields[index].presence == Presence::Required)
            return std::unexpected(Error { missing_field(shape.fields[index].key) });
    }
    return record;
}

template<typename Record>
Expected<Record> read_record_array(Json const& value, RecordShape<Record> const& shape)
{
    Record record {};
    std::size_t length = value.size();
    for (std::size_t index = 0; index < shape.fields.size(); ++index) {
        if (index >= length) {
            if (shape.fields[index].presence == Presence::Defaulted)
                continue;
            return std::unexpected(
                Error { invalid_length(index, expected_struct_with(shape.name, shape.fields.size())) });
        }
        TRY(shape.fields[index].read(value[index], record));
    }
    if (length > shape.fields.size())
        return std::unexpected(Error { invalid_length(length, expected_fewer_elements) });
    return record;
}

template<typename Record> Expected<Record> read_record(Json const& value, RecordShape<Record> const& shape)
{
    if (value.is_object())
        return read_record_object(value, shape);
    if (value.is_array())
        return read_record_array(value, shape);
    return std::unexpected(Error { invalid_type(found_text(value), expected_struct(shape.name)) });
}

} // namespace palvo::wire
