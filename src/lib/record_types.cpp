// The descriptions of the 26 named types that cross the command surface, with the
// same names and rules as the records' own readers and writers.
#include "lib/record_types.h"

namespace palvo {

using namespace wire;

namespace {

// These paths serve as the prefix of each type's identity and as the key for source_of, so a new
// module needs a branch there too.
constexpr std::string_view tasks_module = "palvo_lib::tasks";
constexpr std::string_view projects_module = "palvo_lib::projects";
constexpr std::string_view settings_module = "palvo_lib::settings";
constexpr std::string_view geometry_module = "palvo_lib::windows::easy_mode_geometry";
constexpr std::string_view controller_module = "palvo_lib::windows::easy_mode_controller";

// Compares by content and has no failure case: a module that matches none of the tests gets the
// controller's path.
std::string source_of(std::string_view module)
{
    if (module == tasks_module)
        return "src/tasks";
    if (module == projects_module)
        return "src/projects";
    if (module == settings_module)
        return "src/settings";
    if (module == geometry_module)
        return "src/windows/easy_mode_geometry";
    return "src/windows/easy_mode_controller";
}

// One field of a record table.
struct FieldRow {
    // Rows are written as positional initialisers, so the order of the members matters. A row
    // ending in false, false, true sets only overridden; one ending in true, true sets
    // may_be_absent and defaulted.
    std::string_view name;
    TypeDescription type;
    bool may_be_absent { false };
    bool defaulted { false }; // FieldDefault
    bool overridden { false }; // TypeOverridden
};

// Tells whether the default belongs to the record as a whole, as opposed to the defaulted flag of
// a single row.
enum class ContainerDefault {
    No,
    Yes,
};

// Gives a definition its identity and hands it to the registry. The definition may call this
// function again for the types of its fields, as Task does for ProjectId.
TypeDescription named(TypeRegistry& registry, std::string_view module, std::string_view name,
    std::function<TypeDescription(TypeRegistry&)> const& definition)
{
    // The identity is the module path and the name joined by "::", for example
    // palvo_lib::tasks::Task. Two types with the same short name stay apart as long as their
    // modules differ.
    std::string identity = std::string(module) + "::" + std::string(name);
    // The callback captures identity, module and definition by reference, so it is valid only
    // until this call returns.
    return registry.named(identity, [&](TypeRegistry& r) {
        NamedTypeDescription entry;
        entry.identity = identity;
        entry.name = name;
        entry.module_path = module;
        entry.site = { source_of(module), 0, 0 };
        entry.definition = definition(r);
        return entry;
    });
}

// Takes the rows by value so that their types can be moved out into the fields; the order of the
// rows becomes the order of the fields.
TypeDescription record(std::vector<FieldRow> rows, ContainerDefault container = ContainerDefault::No)
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Record;
    for (auto& row : rows) {
        FieldDescription field;
        field.type = std::move(row.type);
        // Absence is a property of the field itself, while the other two flags become attributes.
        // An attribute is added only when its flag is set, so a false flag leaves no entry.
        field.may_be_absent = row.may_be_absent;
        if (row.defaulted)
            field.attributes.emplace(field_default, "true");
        if (row.overridden)
            field.attributes.emplace(type_overridden, "true");
        out.fields.push_back(RecordField { std::string(row.name), std::move(field) });
    }
    // Field names are stored in snake_case and the rule travels with the record: project_ids
    // stands for projectIds on the wire. Rows must therefore keep the snake_case spelling.
    out.attributes.emplace(rename_all_on_write, "camelCase");
    out.attributes.emplace(rename_all_on_read, "camelCase");
    if (container == ContainerDefault::Yes)
        out.attributes.emplace(wire::container_default, "true");
    return out;
}

// Variants named by the snake_case rule.
TypeDescription snake_case_enumeration(std::vector<std::string_view> names)
{
    // The names stay as given and only the rule is attached: NotFound stands for not_found on the
    // wire. No variant carries a text of its own.
    TypeDescription out;
    out.kind = TypeDescription::Kind::Enumeration;
    for (auto name : names) {
        EnumVariant variant;
        variant.name = name;
        out.variants.push_back(std::move(variant));
    }
    out.attributes.emplace(rename_all_on_write, "snake_case");
    out.attributes.emplace(rename_all_on_read, "snake_case");
    return out;
}

// Variants with a wire text each.
TypeDescription text_enumeration(std::vector<std::pair<std::string_view, std::string_view>> variants)
{
    TypeDescription out;
    out.kind = TypeDescription::Kind::Enumeration;
    for (auto [name, text] : variants) {
        EnumVariant variant;
        variant.name = name;
        // The same text is set for both directions, so a value is read back in the form it was
        // written. It sits on each variant because a text such as zh-Hans does not follow from a
        // common case rule.
        variant.attributes.emplace(rename_on_write, text);
        variant.attributes.emplace(rename_on_read, text);
        out.variants.push_back(std::move(variant));
    }
    return out;
}

TypeDescription i32()
{
    return primitive(PrimitiveType::I32);
}

TypeDescription boolean()
{
    return primitive(PrimitiveType::Bool);
}

// On the wire these are validation, not_found and database. The definition runs inside that of
// TaskCommandError, which uses it for its code field.
TypeDescription task_command_error_code(TypeRegistry& r)
{
    return named(r, tasks_module, "TaskCommandErrorCode", [](TypeRegistry&) {
        return snake_case_enumeration({ "Validation", "NotFound", "Database" });
    });
}

// Has one variant more than the task codes, Settings; the project commands in the table also take
// the settings service.
TypeDescription project_command_error_code(TypeRegistry& r)
{
    return named(r, projects_module, "ProjectCommandErrorCode", [](TypeRegistry&) {
        return snake_case_enumeration({ "Validation", "NotFound", "Settings", "Database" });
    });
}

// The first text of each pair is the variant's name, the second its wire form. Swapping them still
// compiles, as both are string views.
TypeDescription theme(TypeRegistry& r)
{
    return named(r, settings_module, "Theme", [](TypeRegistry&) {
        return text_enumeration({ { "System", "system" }, { "Light", "light" }, { "Dark", "dark" } });
    });
}

TypeDescription locale(TypeRegistry& r)
{
    return named(r, settings_module, "Locale", [](TypeRegistry&) {
        return text_enumeration(
            { { "En", "en" }, { "ZhHans", "zh-Hans" }, { "ZhHant", "zh-Hant" }, { "Fr", "fr" } });
    });
}

// Both users, the settlement and the controller snapshot, wrap this in nullable, so having no edge
// is null there and not a variant here.
TypeDescription edge(TypeRegistry& r)
{
    return named(r, geometry_module, "EasyModeEdge", [](TypeRegistry&) {
        return text_enumeration(
            { { "Left", "left" }, { "Top", "top" }, { "Right", "right" }, { "Bottom", "bottom" } });
    });
}

// Has the same two fields as EasyModePhysicalPoint but its own identity, so the bindings can tell
// logical from physical coordinates.
TypeDescription logical_point(TypeRegistry& r)
{
    return named(r, geometry_module, "EasyModeLogicalPoint", [](TypeRegistry&) {
        return record({ { "x", i32() }, { "y", i32() } });
    });
}

// Reached only through the settings, as the value type of easy_mode_monitor_settlements. The
// braced rows are evaluated left to right, so the edge is described before the point and the size
// state.
TypeDescription settlement(TypeRegistry& r)
{
    return named(r, geometry_module, "EasyModeSettlement", [](TypeRegistry& r) {
        return record({
            { "clipped_edge", nullable(edge(r)) },
            { "logical_position", logical_point(r) },
            { "monitor_key", text_type(r) },
            { "size_state", describe_size_state(r) },
        });
    });
}

// The seven preference fields; in SettingsUpdate each is nullable.
TypeDescription settings_fields(TypeRegistry& r, bool update)
{
    // Nullability is added around the finished type. Locale, Theme and the other named types are
    // thus described the same way for both records, and only the field that uses them differs.
    auto maybe
        = [update](TypeDescription type) { return update ? nullable(std::move(type)) : std::move(type); };
    // One list serves Settings and SettingsUpdate, so a field added here appears in both. For the
    // theme row, Settings gets Theme and SettingsUpdate gets a nullable Theme. No row is marked as
    // absent; the update carries the container default instead.
    return record(
        {
            { "locale", maybe(locale(r)) },
            { "theme", maybe(theme(r)) },
            { "project_order", maybe(list_of(r, plain_number())), false, false, true },
            { "easy_mode_opacity", maybe(primitive(PrimitiveType::U8)) },
            { "easy_mode_monitor_recency", maybe(list_of(r, text_type(r))) },
            { "easy_mode_monitor_settlements", maybe(ordered_map_of(r, text_type(r), settlement(r))) },
            { "easy_mode_visibility_mode", maybe(describe_visibility_mode(r)) },
        },
        update ? ContainerDefault::Yes : ContainerDefault::No);
}

// The shape shared by both command errors. The code type comes in already described, since it is
// the one part that differs between tasks and projects.
TypeDescription command_error(TypeRegistry& r, TypeDescription code)
{
    return record({ { "code", std::move(code) }, { "message", text_type(r) } });
}

} // namespace

// A plain number under its own name. TaskId and ProjectId have equal definitions, yet their
// identities keep them separate types.
TypeDescription describe_task_id(TypeRegistry& r)
{
    return named(r, tasks_module, "TaskId", [](TypeRegistry&) { return plain_number(); });
}

TypeDescription describe_project_id(TypeRegistry& r)
{
    return named(r, projects_module, "ProjectId", [](TypeRegistry&) { return plain_number(); });
}

// Fields without a value are null and not left out, since no row is marked as absent. The
// overridden flag is on the plain-number time fields; the id and project_ids rows use named types
// and do not carry it.
TypeDescription describe_task(TypeRegistry& r)
{
    return named(r, tasks_module, "Task", [](TypeRegistry& r) {
        return record({
            { "id", describe_task_id(r) },
            { "title", text_type(r) },
            { "description", nullable(text_type(r)) },
            { "priority", i32() },
            { "due_at", nullable(plain_number()), false, false, true },
            { "completed_at", nullable(plain_number()), false, false, true },
            { "deleted_at", nullable(plain_number()), false, false, true },
            { "created_at", plain_number(), false, false, true },
            { "updated_at", plain_number(), false, false, true },
            { "project_ids", list_of(r, describe_project_id(r)) },
        });
    });
}

// Every filter may be left out. The default is set once on the record and not on each row, unlike
// in CreateTaskInput. The two list filters are not nullable, so they are either left out or given
// as a list.
TypeDescription describe_task_filters(TypeRegistry& r)
{
    return named(r, tasks_module, "TaskFilters", [](TypeRegistry& r) {
        return record(
            {
                { "due_at_start", nullable(plain_number()), true, false, true },
                { "due_at_end", nullable(plain_number()), true, false, true },
                { "has_due", nullable(boolean()), true },
                { "completed", nullable(boolean()), true },
                { "deleted", nullable(boolean()), true },
                { "project_ids", list_of(r, describe_project_id(r)), true },
                { "priorities", list_of(r, plain_number()), true, false, true },
            },
            ContainerDefault::Yes);
    });
}

// Only the title is required. The other rows may be absent and carry a field default; all of them
// but project_ids also accept null.
TypeDescription describe_create_task_input(TypeRegistry& r)
{
    return named(r, tasks_module, "CreateTaskInput", [](TypeRegistry& r) {
        return record({
            { "title", text_type(r) },
            { "description", nullable(text_type(r)), true, true },
            { "priority", nullable(i32()), true, true },
            { "due_at", nullable(plain_number()), true, true, true },
            { "completed", nullable(boolean()), true, true },
            { "project_ids", list_of(r, describe_project_id(r)), true, true },
        });
    });
}

// Unlike on creation, no field may be left out: clearing the description or the due date means
// sending null. Priority and completed are not nullable here, though they are in CreateTaskInput.
TypeDescription describe_update_task_input(TypeRegistry& r)
{
    return named(r, tasks_module, "UpdateTaskInput", [](TypeRegistry& r) {
        return record({
            { "title", text_type(r) },
            { "description", nullable(text_type(r)) },
            { "priority", i32() },
            { "due_at", nullable(plain_number()), false, false, true },
            { "completed", boolean() },
            { "project_ids", list_of(r, describe_project_id(r)) },
        });
    });
}

// The code type is described within this definition, before the record that contains it is built.
TypeDescription describe_task_command_error(TypeRegistry& r)
{
    return named(r, tasks_module, "TaskCommandError",
        [](TypeRegistry& r) { return command_error(r, task_command_error_code(r)); });
}

// The color, icon and deletion time are null when not set. The three times and task_count are
// plain numbers with the overridden flag, while the id uses the named ProjectId.
TypeDescription describe_project(TypeRegistry& r)
{
    return named(r, projects_module, "Project", [](TypeRegistry& r) {
        return record({
            { "id", describe_project_id(r) },
            { "name", text_type(r) },
            { "color", nullable(text_type(r)) },
            { "icon", nullable(text_type(r)) },
            { "deleted_at", nullable(plain_number()), false, false, true },
            { "created_at", plain_number(), false, false, true },
            { "updated_at", plain_number(), false, false, true },
            { "task_count", plain_number(), false, false, true },
        });
    });
}

// Only the name is required; color and icon may be left out or sent as null.
TypeDescription describe_create_project_input(TypeRegistry& r)
{
    return named(r, projects_module, "CreateProjectInput", [](TypeRegistry& r) {
        return record({
            { "name", text_type(r) },
            { "color", nullable(text_type(r)), true, true },
            { "icon", nullable(text_type(r)), true, true },
        });
    });
}

// Has the same three fields as the creation input, but all of them must be present. Null is the
// only way to say that a project has no color or icon.
TypeDescription describe_update_project_input(TypeRegistry& r)
{
    return named(r, projects_module, "UpdateProjectInput", [](TypeRegistry& r) {
        return record({
            { "name", text_type(r) },
            { "color", nullable(text_type(r)) },
            { "icon", nullable(text_type(r)) },
        });
    });
}

// The default sits on the record, not on the row, and the flag itself is not nullable, so null is
// not among its described values.
TypeDescription describe_list_projects_input(TypeRegistry& r)
{
    return named(r, projects_module, "ListProjectsInput", [](TypeRegistry&) {
        return record({ { "deleted", boolean() } }, ContainerDefault::Yes);
    });
}

// The order of the list is the content of this input, so it is described as a list of ids and not
// as a set.
TypeDescription describe_reorder_projects_input(TypeRegistry& r)
{
    return named(r, projects_module, "ReorderProjectsInput", [](TypeRegistry& r) {
        return record({ { "project_ids", list_of(r, describe_project_id(r)) } });
    });
}

TypeDescription describe_project_command_error(TypeRegistry& r)
{
    return named(r, projects_module, "ProjectCommandError",
        [](TypeRegistry& r) { return command_error(r, project_command_error_code(r)); });
}

TypeDescription describe_settings(TypeRegistry& r)
{
    return named(r, settings_module, "Settings", [](TypeRegistry& r) { return settings_fields(r, false); });
}

// Uses its own identity beside Settings because the two shapes differ: here each field is nullable
// and the record has a default.
TypeDescription describe_settings_update(TypeRegistry& r)
{
    return named(
        r, settings_module, "SettingsUpdate", [](TypeRegistry& r) { return settings_fields(r, true); });
}

// Needs a wire text for each variant, as the hyphenated forms would not come out of the snake_case
// rule used for the error codes.
TypeDescription describe_visibility_mode(TypeRegistry& r)
{
    return named(r, settings_module, "EasyModeVisibilityMode", [](TypeRegistry&) {
        return text_enumeration(
            { { "DesktopAttached", "desktop-attached" }, { "StuckToTop", "stuck-to-top" } });
    });
}

TypeDescription describe_size_state(TypeRegistry& r)
{
    return named(r, geometry_module, "EasyModeSizeState", [](TypeRegistry&) {
        return text_enumeration({ { "Expanded", "expanded" }, { "Collapsed", "collapsed" } });
    });
}

// The coordinates are signed 32-bit numbers, so negative positions are part of the described
// range.
TypeDescription describe_physical_point(TypeRegistry& r)
{
    return named(r, geometry_module, "EasyModePhysicalPoint", [](TypeRegistry&) {
        return record({ { "x", i32() }, { "y", i32() } });
    });
}

// Registered under the controller module although the edge and size state belong to geometry and
// the visibility mode to settings. The configured and effective modes share one named type, so a
// variant added to it shows up in both fields. With no active monitor, clipped edge or last error,
// the field is null and still present.
TypeDescription describe_controller_snapshot(TypeRegistry& r)
{
    return named(r, controller_module, "EasyModeControllerSnapshot", [](TypeRegistry& r) {
        return record({
            { "active_monitor_key", nullable(text_type(r)) },
            { "clipped_edge", nullable(edge(r)) },
            { "configured_visibility_mode", describe_visibility_mode(r) },
            { "effective_visibility_mode", describe_visibility_mode(r) },
            { "is_desktop_attachment_fallback", boolean() },
            { "last_error", nullable(text_type(r)) },
            { "size_state", describe_size_state(r) },
        });
    });
}

TypeDescription describe_text(TypeRegistry& r)
{
    return text_type(r);
}

// The registry is not needed for a primitive; the parameter keeps the signature equal to that of
// the other describers, so they can be used interchangeably as function pointers.
TypeDescription describe_boolean(TypeRegistry&)
{
    return boolean();
}

// The same primitive is used for easy_mode_opacity in the settings; its range is 0 to 255.
TypeDescription describe_u8(TypeRegistry&)
{
    return primitive(PrimitiveType::U8);
}

} // namespace palvo
