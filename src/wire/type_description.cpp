// The schema registry and the builders of type descriptions, including the four
// built-in types (text, list, ordered map and the command outcome Result).
#include "wire/type_description.h"

#include <cctype>

namespace palvo::wire {

namespace {

// Builds the nodes of type descriptions and keeps the named types they refer to. The registry
// holds entries by identity beside a list of identities in order of entry; named is the one way in
// and returns a reference carrying just the identity. Text, list and map are entered the same way
// but referenced by their full form, while Result is referenced by identity with its two arguments
// attached.
constexpr std::string_view builtin_module = "palvo_schema";

NamedTypeDescription builtin(std::string_view name, std::vector<std::string> parameters)
{
    NamedTypeDescription entry;
    entry.identity = std::string(builtin_module) + "::" + std::string(name);
    entry.name = name;
    entry.module_path = builtin_module;
    entry.site = { "src/wire/type_description.cpp", 0, 0 };
    entry.generic_parameters = std::move(parameters);
    return entry;
}

TypeDescription inline_reference(
    TypeRegistry& registry, std::string_view name, std::vector<std::string> parameters, TypeDescription form)
{
    // The returned reference is dropped, as only the entry is wanted. It is made on first use and
    // left without a definition, since each reference carries its own form.
    registry.named(std::string(builtin_module) + "::" + std::string(name),
        [&](TypeRegistry&) { return builtin(name, std::move(parameters)); });
    TypeDescription out;
    out.kind = TypeDescription::Kind::Reference;
    out.reference = TypeDescription::ReferenceKind::Inline;
    out.inner.push_back(std::move(form));
    return out;
}

} // namespace

bool TypeRegistry::contains(std::string_view identity) const
{
    return m_types.find(identity) != m_types.end();
}

NamedTypeDescription const* TypeRegistry::find(std::string_view identity) const
{
    auto found = m_types.find(identity);
    // Map nodes do not move, so the pointer stays good while further types are entered.
    return found == m_types.end() ? nullptr : &found->second;
}

TypeDescription TypeRegistry::named(
    std::string_view identity, std::function<NamedTypeDescription(TypeRegistry&)> const& make)
{
    if (!contains(identity)) {
        // The identity is not yet known while this runs, so a definition must not refer back to
        // its own type: the lookup would miss and start it again without end. A record with a text
        // field, entered into an empty registry, gives the order Text, then the record.
        auto entry = make(*this); // enters the types it refers to first
        m_order.emplace_back(identity);
        m_types.emplace(std::string(identity), std::move(entry));
    }
    TypeDescription out;
    out.kind = TypeDescription::Kind::Reference;
    out.reference = TypeDescription::ReferenceKind::Named;
    out.name = identity;
    return out;
}

std::string camel_case(std::string_view snake)
{
    std::string out;
    bool upper_next = false;
    for (char c : snake) {
        if (c == '_') {
            // Stays false while nothing has been written, so leading underscores vanish without
            // raising the first letter: "_due_at" gives "dueAt".
            upper_next = !out.empty();
            continue;
        }
        out += upper_next ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper_next = false;
    }
    return out;
}

std::string snake_case(std::string_view camel)
{
    std::string out;
    for (char c : camel) {
        // Every capital starts a new word, so "userID" becomes "user_i_d", which camel_case turns
        // back into "userID". The cast is needed because these character functions are undefined
        // for negative values.
        if (std::isupper(static_cast<unsigned char>(c))) {
            if (!out.empty())
                out += '_';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

TypeDescription primitive(PrimitiveType type)
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Primitive;
    out.primitive = type;
    return out;
}

TypeDescription plain_number()
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Reference;
    out.reference = TypeDescription::ReferenceKind::PlainNumber;
    return out;
}

TypeDescription nullable(TypeDescription inner)
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Nullable;
    out.inner.push_back(std::move(inner));
    return out;
}

TypeDescription unit_type()
{
    // A default description already has the kind Unit.
    return TypeDescription {};
}

TypeDescription generic_parameter(std::string_view name)
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Generic;
    out.name = name;
    return out;
}

TypeDescription text_type(TypeRegistry& registry)
{
    return inline_reference(registry, "Text", {}, primitive(PrimitiveType::Text));
}

TypeDescription list_of(TypeRegistry& registry, TypeDescription element)
{
    TypeDescription list;
    list.kind = TypeDescription::Kind::List;
    list.inner.push_back(std::move(element));
    return inline_reference(registry, "List", { "T" }, std::move(list));
}

TypeDescription ordered_map_of(TypeRegistry& registry, TypeDescription key, TypeDescription value)
{
    TypeDescription map;
    map.kind = TypeDescription::Kind::Map;
    // Key and value are told apart only by position, so the key must go in first.
    map.inner.push_back(std::move(key));
    map.inner.push_back(std::move(value));
    return inline_reference(registry, "OrderedMap", { "K", "V" }, std::move(map));
}

TypeDescription result_of(TypeRegistry& registry, TypeDescription ok, TypeDescription err)
{
    // The lookup key and the identity that builtin puts together from module and name must spell
    // the same text.
    auto out = registry.named(result_identity, [](TypeRegistry&) {
        auto entry = builtin("Result", { "T", "E" });
        TypeDescription outcome;
        outcome.kind = TypeDescription::Kind::Enumeration;
        for (auto [name, parameter] : { std::pair { "ok", "T" }, std::pair { "err", "E" } }) {
            EnumVariant variant;
            variant.name = name;
            variant.fields.push_back(generic_parameter(parameter));
            outcome.variants.push_back(std::move(variant));
        }
        entry.definition = std::move(outcome);
        return entry;
    });
    // The arguments go on the reference, not the entry, so a single Result entry with the
    // parameters T and E serves every pair of types.
    out.generic_arguments.push_back(GenericArgument { "T", std::move(ok) });
    out.generic_arguments.push_back(GenericArgument { "E", std::move(err) });
    return out;
}

} // namespace palvo::wire
