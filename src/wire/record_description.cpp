// Building the descriptions of the exchanged records; only the bindings generator and
// the command registry call it, on the thread that builds the registry.
#include "wire/record_description.h"

#include <string>

namespace palvo::wire {

// Builds descriptions of records, enumerations and plain values, and enters the named ones in the
// registry the caller passes. Describers run against that same registry, so describing a field may
// enter further types. The finished fields are collected in table order and moved into one record
// description. For a named type the definition travels as a callback, which the registry runs only
// when an identity such as "a::b" (path "a", name "b") is new; the caller gets back a reference,
// not the definition.
TypeDescription named_type(TypeRegistry& registry, TypeModule const& module, std::string_view name,
    std::function<TypeDescription(TypeRegistry&)> const& definition)
{
    std::string identity = std::string(module.path) + "::" + std::string(name);
    return registry.named(identity, [&](TypeRegistry& r) {
        NamedTypeDescription entry;
        entry.identity = identity;
        entry.name = name;
        entry.module_path = module.path;
        entry.site = { std::string(module.source), 0, 0 };
        entry.definition = definition(r);
        return entry;
    });
}

RecordField field_description(TypeRegistry& registry, std::string_view key, Describer describe,
    FieldFlags flags, FieldDefault defaulted)
{
    FieldDescription field;
    field.type = describe(registry);
    field.may_be_absent = has_flag(flags, FieldFlags::MayBeAbsent);
    // These attributes work by presence: a field without the trait has no entry at all, not one
    // set to "false".
    if (defaulted == FieldDefault::Yes)
        field.attributes.emplace(field_default, "true");
    if (has_flag(flags, FieldFlags::TypeOverridden))
        field.attributes.emplace(type_overridden, "true");
    // The wire key "dueAtStart" is stored as "due_at_start"; the camelCase rule set on the record
    // leads back to the wire spelling.
    return RecordField { snake_case(key), std::move(field) };
}

TypeDescription record_description(std::vector<RecordField> fields, ContainerDefault container)
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Record;
    out.fields = std::move(fields);
    out.attributes.emplace(rename_all_on_write, "camelCase");
    out.attributes.emplace(rename_all_on_read, "camelCase");
    if (container == ContainerDefault::Yes)
        out.attributes.emplace(container_default, "true");
    return out;
}

TypeDescription record_description(TypeRegistry& registry, std::span<FieldRow const> rows)
{
    std::vector<RecordField> fields;
    for (auto const& row : rows)
        fields.push_back(field_description(registry, row.key, row.describe, row.flags));
    return record_description(std::move(fields));
}

TypeDescription named_record(
    TypeRegistry& registry, TypeModule const& module, std::string_view name, std::span<FieldRow const> rows)
{
    // The rows are captured as a span, not copied, so the table must outlive this call. That is
    // enough, because the registry runs the callback before it returns or not at all.
    return named_type(
        registry, module, name, [rows](TypeRegistry& r) { return record_description(r, rows); });
}

TypeDescription text_enumeration(std::vector<std::pair<std::string_view, std::string_view>> variants)
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Enumeration;
    for (auto [name, text] : variants) {
        EnumVariant variant;
        variant.name = name;
        // Each variant carries its own text in both directions, so no rule for the whole
        // enumeration is set.
        variant.attributes.emplace(rename_on_write, text);
        variant.attributes.emplace(rename_on_read, text);
        out.variants.push_back(std::move(variant));
    }
    return out;
}

TypeDescription command_error_description(TypeRegistry& registry, TypeDescription code)
{
    // Built by hand because the caller passes a finished description, while field_description
    // wants a describer to run.
    FieldDescription code_field;
    code_field.type = std::move(code);
    std::vector<RecordField> fields;
    fields.push_back(RecordField { "code", std::move(code_field) });
    fields.push_back(field_description(registry, "message", describe_text, FieldFlags::None));
    return record_description(std::move(fields));
}

TypeDescription describe_text(TypeRegistry& registry)
{
    return text_type(registry);
}

TypeDescription describe_bool(TypeRegistry&)
{
    return primitive(PrimitiveType::Bool);
}

TypeDescription describe_u8(TypeRegistry&)
{
    return primitive(PrimitiveType::U8);
}

TypeDescription describe_i32(TypeRegistry&)
{
    return primitive(PrimitiveType::I32);
}

TypeDescription describe_plain_number(TypeRegistry&)
{
    return plain_number();
}

} // namespace palvo::wire
