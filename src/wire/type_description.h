#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The schema vocabulary of the exchanged records, from which the page bindings are
// generated at build time. The running program builds it once and reads it nowhere.
namespace palvo::wire {

enum class PrimitiveType {
    I32,
    U8,
    Bool,
    Text,
};

// Attribute keys; attributes form a set, their order carries no meaning.
inline constexpr std::string_view rename_all_on_write = "rename_all_on_write";
inline constexpr std::string_view rename_all_on_read = "rename_all_on_read";
inline constexpr std::string_view container_default = "container_default";
inline constexpr std::string_view field_default = "field_default";
inline constexpr std::string_view type_overridden = "type_overridden";
inline constexpr std::string_view rename_on_write = "rename_on_write";
inline constexpr std::string_view rename_on_read = "rename_on_read";

using Attributes = std::map<std::string, std::string, std::less<>>;

struct RecordField;
struct EnumVariant;
struct GenericArgument;

struct TypeDescription {
    enum class Kind {
        Primitive,
        List,
        Map,
        Record,
        Enumeration,
        Nullable,
        Reference,
        Generic, // a type parameter inside a generic definition ("T")
        Unit, // no value, written null
    };
    enum class ReferenceKind {
        Named,
        Inline, // a built-in type, carrying its inline form in `inner`
        PlainNumber,
    };

    Kind kind { Kind::Unit };
    PrimitiveType primitive { PrimitiveType::Text };
    std::vector<TypeDescription> inner; // List: element; Map: key, value; Nullable, Inline: one
    std::vector<RecordField> fields;
    std::vector<EnumVariant> variants;
    Attributes attributes;
    ReferenceKind reference { ReferenceKind::Named };
    std::string name; // Named: the identity; Generic: the parameter name
    std::vector<GenericArgument> generic_arguments;
};

struct FieldDescription {
    TypeDescription type;
    bool may_be_absent { false };
    std::string documentation;
    std::optional<std::string> deprecation;
    Attributes attributes;
};

struct RecordField {
    std::string name; // declared, snake_case
    FieldDescription description;
};

struct EnumVariant {
    std::string name; // declared, CamelCase
    std::vector<TypeDescription> fields; // unnamed; none for the program's own variants
    bool skip { false };
    std::string documentation;
    std::optional<std::string> deprecation;
    Attributes attributes;
};

struct GenericArgument {
    std::string parameter;
    TypeDescription type;
};

struct DeclarationSite {
    std::string file;
    std::uint32_t line { 0 };
    std::uint32_t column { 0 };
};

struct NamedTypeDescription {
    std::string identity;
    std::string name;
    std::string module_path;
    std::string documentation;
    std::optional<std::string> deprecation;
    DeclarationSite site;
    std::vector<std::string> generic_parameters;
    std::optional<TypeDescription> definition;
};

// Named types by identity, each entered once, on its first reference.
class TypeRegistry {
public:
    bool contains(std::string_view identity) const;
    NamedTypeDescription const* find(std::string_view identity) const;
    // Identities in the order they were entered.
    std::vector<std::string> const& order() const { return m_order; }
    std::size_t size() const { return m_types.size(); }

    // A reference to the named type; `make` builds its entry when it is not there yet.
    TypeDescription named(
        std::string_view identity, std::function<NamedTypeDescription(TypeRegistry&)> const& make);

private:
    std::map<std::string, NamedTypeDescription, std::less<>> m_types;
    std::vector<std::string> m_order;
};

// Wire-name rules: "due_at_start" -> "dueAtStart"; "NotFound" -> "not_found".
std::string camel_case(std::string_view snake);
std::string snake_case(std::string_view camel);

// Builders.
TypeDescription primitive(PrimitiveType);
TypeDescription plain_number();
TypeDescription nullable(TypeDescription);
TypeDescription unit_type();
TypeDescription generic_parameter(std::string_view name);
// The built-in text, list and ordered map types: entered, and referenced by inline form.
TypeDescription text_type(TypeRegistry&);
TypeDescription list_of(TypeRegistry&, TypeDescription element);
TypeDescription ordered_map_of(TypeRegistry&, TypeDescription key, TypeDescription value);
// The built-in outcome type Result<T, E>, never inlined.
TypeDescription result_of(TypeRegistry&, TypeDescription ok, TypeDescription err);

inline constexpr std::string_view result_identity = "palvo_schema::Result";

} // namespace palvo::wire
