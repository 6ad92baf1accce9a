#pragma once

#include "wire/type_description.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// Describing the exchanged records for the page bindings: the named type of a
// subsystem, a record from its rows (wire keys, as the readers and writers spell
// them), the enumerations and the describers of the plain values.
namespace palvo::wire {

// Where a subsystem's named types are declared: the module of their identity and the
// source folder of their declaration site.
struct TypeModule {
    std::string_view path;
    std::string_view source;
};

using Describer = TypeDescription (*)(TypeRegistry&);

// What a field's description adds to its type.
enum class FieldFlags : unsigned char {
    None = 0,
    MayBeAbsent = 1, // the key may be left out
    TypeOverridden = 2, // the field's type is given, not derived from its C++ type
};

constexpr FieldFlags operator|(FieldFlags a, FieldFlags b)
{
    return static_cast<FieldFlags>(static_cast<unsigned char>(a) | static_cast<unsigned char>(b));
}

constexpr bool has_flag(FieldFlags flags, FieldFlags flag)
{
    return (static_cast<unsigned char>(flags) & static_cast<unsigned char>(flag)) != 0;
}

enum class ContainerDefault {
    No,
    Yes, // the whole record takes its defaults: every key may be left out
};

enum class FieldDefault {
    No,
    Yes, // an absent key takes the field's default
};

// One field of a record that is only written.
struct FieldRow {
    std::string_view key;
    Describer describe;
    FieldFlags flags { FieldFlags::None };
};

// A reference to the module's named type `name`, entered with `definition` on first use.
TypeDescription named_type(TypeRegistry&, TypeModule const&, std::string_view name,
    std::function<TypeDescription(TypeRegistry&)> const& definition);

// A field under its declared (snake_case) name, from its wire key.
RecordField field_description(
    TypeRegistry&, std::string_view key, Describer, FieldFlags, FieldDefault = FieldDefault::No);
// A record with camelCase keys on the wire.
TypeDescription record_description(std::vector<RecordField>, ContainerDefault = ContainerDefault::No);
TypeDescription record_description(TypeRegistry&, std::span<FieldRow const>);
// The module's named type `name`: a record of the rows.
TypeDescription named_record(
    TypeRegistry&, TypeModule const&, std::string_view name, std::span<FieldRow const>);

// Variants with a wire text each: { name, text }.
TypeDescription text_enumeration(std::vector<std::pair<std::string_view, std::string_view>> variants);

// One variant of an enumeration the program writes: its declared name and its wire text.
struct EnumVariantRow {
    std::string_view name;
    std::string_view text;
};

// An enumeration's variants in the order of its enumerators: the one table from which
// both its description and the text of each value come.
template<typename E, std::size_t N> struct EnumVariants {
    std::array<EnumVariantRow, N> rows;

    // A value outside the enumeration (only a cast makes one) gives the last row's text.
    constexpr std::string_view text(E value) const
    {
        auto index = static_cast<std::size_t>(value);
        return rows[index < N ? index : N - 1].text;
    }
    TypeDescription describe() const
    {
        std::vector<std::pair<std::string_view, std::string_view>> variants;
        for (auto const& row : rows)
            variants.emplace_back(row.name, row.text);
        return text_enumeration(std::move(variants));
    }
};
// {"code", "message"}: a command's error record with its code enumeration.
TypeDescription command_error_description(TypeRegistry&, TypeDescription code);

TypeDescription describe_text(TypeRegistry&);
TypeDescription describe_bool(TypeRegistry&);
TypeDescription describe_u8(TypeRegistry&);
TypeDescription describe_i32(TypeRegistry&);
TypeDescription describe_plain_number(TypeRegistry&);

template<auto Inner> TypeDescription describe_nullable(TypeRegistry& registry)
{
    return nullable(Inner(registry));
}

template<auto Element> TypeDescription describe_list(TypeRegistry& registry)
{
    return list_of(registry, Element(registry));
}

template<auto Value> TypeDescription describe_text_map(TypeRegistry& registry)
{
    auto key = text_type(registry);
    return ordered_map_of(registry, std::move(key), Value(registry));
}

} // namespace palvo::wire
