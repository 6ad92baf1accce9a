#pragma once

#include "base/error.h"
#include "base/try.h"
#include "wire/json.h"
#include "wire/messages.h"
#include "wire/record_description.h"
#include "wire/value_readers.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// Reading a record from a JSON object (members by key) or a JSON array (values in
// declaration order), and describing it for the page bindings. Each record is one
// small table of fields, each with its reader and its describer:
//
//     constexpr wire::Field<CreateTaskInput> fields[] = {
//         wire::field<&CreateTaskInput::title, wire::read_text, wire::describe_text>(
//             "title", wire::Presence::Required),
//         ...
//     };
//     constexpr wire::RecordShape<CreateTaskInput> shape { "CreateTaskInput", fields };
//     return wire::read_record(value, shape);          // reading
//     return wire::record_description(registry, shape); // describing
namespace palvo::wire {

// The most fields a record table holds: reading tracks the seen ones in a bitset.
inline constexpr std::size_t max_record_fields = 32;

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
    Describer describe;
    FieldFlags flags;
};

template<typename Record> struct RecordShape {
    std::string_view name;
    std::span<Field<Record> const> fields;
    UnknownKeys unknown_keys;
    // The field keys, for the unknown-field message (only when keys are rejected).
    std::span<std::string_view const> keys;
    ContainerDefault container;

    // From the table itself, so a table too long for the reader fails the build.
    template<std::size_t N>
    constexpr RecordShape(std::string_view name, Field<Record> const (&fields)[N],
        UnknownKeys unknown_keys = UnknownKeys::Ignore, std::span<std::string_view const> keys = {},
        ContainerDefault container = ContainerDefault::No)
        : name(name)
        , fields(fields)
        , unknown_keys(unknown_keys)
        , keys(keys)
        , container(container)
    {
        static_assert(N <= max_record_fields, "a record table holds at most max_record_fields fields");
    }
};

template<typename T> struct MemberOf;
template<typename Record, typename Value> struct MemberOf<Value Record::*> {
    using RecordType = Record;
};

// A field read by Reader into the member, the record's default staying when absent,
// and described by Description.
template<auto Member, auto Reader, auto Description>
constexpr Field<typename MemberOf<decltype(Member)>::RecordType> field(
    std::string_view key, Presence presence, FieldFlags flags = FieldFlags::None)
{
    using Record = typename MemberOf<decltype(Member)>::RecordType;
    return { key, presence,
        [](Json const& value, Record& record) -> Expected<void> {
            record.*Member = TRY(Reader(value));
            return {};
        },
        Description, flags };
}

template<typename Record>
Expected<Record> read_record_object(Json const& value, RecordShape<Record> const& shape)
{
    Record record {};
    std::bitset<max_record_fields> seen;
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

// The record's description: its fields in table order. A field that takes its default
// when absent says so, unless the whole record takes its defaults.
template<typename Record>
TypeDescription record_description(TypeRegistry& registry, RecordShape<Record> const& shape)
{
    std::vector<RecordField> fields;
    for (auto const& field : shape.fields) {
        bool own_default = field.presence == Presence::Defaulted && shape.container == ContainerDefault::No;
        fields.push_back(field_description(registry, field.key, field.describe, field.flags,
            own_default ? FieldDefault::Yes : FieldDefault::No));
    }
    return record_description(std::move(fields), shape.container);
}

// The module's named type of the record, under the shape's name.
template<typename Record>
TypeDescription named_record(
    TypeRegistry& registry, TypeModule const& module, RecordShape<Record> const& shape)
{
    return named_type(
        registry, module, shape.name, [&shape](TypeRegistry& r) { return record_description(r, shape); });
}

// The keys the reader accepts, in table order.
template<typename Record> std::vector<std::string_view> record_keys(RecordShape<Record> const& shape)
{
    std::vector<std::string_view> keys;
    for (auto const& field : shape.fields)
        keys.push_back(field.key);
    return keys;
}

} // namespace palvo::wire
