// Project records on the wire: the writer of Project and of the error record, the field
// tables of the four argument records, and the descriptions of all of them.
#include "projects/project_json.h"

#include "tasks/task_json.h"

#include "wire/argument_reader.h"
#include "wire/object_writer.h"
#include "wire/record_description.h"
#include "wire/record_reader.h"
#include "wire/reply_json.h"
#include "wire/reply_writer.h"

namespace palvo::projects {

namespace {

using wire::FieldFlags;
using wire::Presence;
using wire::read_nullable;
using wire::read_text;

// Carries the project records to and from JSON and describes both directions for the bindings. For
// arguments, a field table feeds a record shape, and that one shape serves the deserializer and
// the description, so the two cannot drift apart. Project goes the other way: serialize_project
// writes it call by call while project_rows describes it, two lists that must be changed together.
// Errors take their code text from error_codes and leave as a code and message object, which
// to_rejection wraps.
constexpr wire::TypeModule projects_module { "palvo_lib::projects", "src/projects" };

// Shared by the argument tables and project_rows, so a colour or an icon is described the same way
// whether it is sent or received.
constexpr auto nullable_text = wire::describe_nullable<wire::describe_text>;

// Colour and icon have the same keys and readers as in update_fields but another presence,
// Defaulted with MayBeAbsent instead of Optional, so one table cannot stand in for the other.
constexpr wire::Field<CreateProjectInput> create_fields[] = {
    wire::field<&CreateProjectInput::name, read_text, wire::describe_text>("name", Presence::Required),
    wire::field<&CreateProjectInput::color, read_nullable<read_text>, nullable_text>(
        "color", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&CreateProjectInput::icon, read_nullable<read_text>, nullable_text>(
        "icon", Presence::Defaulted, FieldFlags::MayBeAbsent),
};

constexpr wire::Field<UpdateProjectInput> update_fields[] = {
    wire::field<&UpdateProjectInput::name, read_text, wire::describe_text>("name", Presence::Required),
    wire::field<&UpdateProjectInput::color, read_nullable<read_text>, nullable_text>(
        "color", Presence::Optional),
    wire::field<&UpdateProjectInput::icon, read_nullable<read_text>, nullable_text>(
        "icon", Presence::Optional),
};

constexpr wire::Field<ListProjectsInput> list_fields[] = {
    wire::field<&ListProjectsInput::deleted, wire::read_bool, wire::describe_bool>(
        "deleted", Presence::Defaulted),
};

// The ids are read as plain 64-bit integers but described with the project id describer that
// Project's own "id" uses, so the bindings show one id type in both places.
constexpr wire::Field<ReorderProjectsInput> reorder_fields[] = {
    wire::field<&ReorderProjectsInput::project_ids, wire::read_list<wire::read_i64>,
        wire::describe_list<tasks::describe_project_id>>("projectIds", Presence::Required),
};

// Written only: described beside its writer, serialize_project.
constexpr wire::FieldRow project_rows[] = {
    { "id", tasks::describe_project_id },
    { "name", wire::describe_text },
    { "color", nullable_text },
    { "icon", nullable_text },
    { "deletedAt", wire::describe_nullable<wire::describe_plain_number>, FieldFlags::TypeOverridden },
    { "createdAt", wire::describe_plain_number, FieldFlags::TypeOverridden },
    { "updatedAt", wire::describe_plain_number, FieldFlags::TypeOverridden },
    { "taskCount", wire::describe_plain_number, FieldFlags::TypeOverridden },
};

// The codes in ProjectCommandErrorCode's order: their names in the bindings and the texts
// written.
constexpr wire::EnumVariants<ProjectCommandErrorCode, 4> error_codes { { {
    { "Validation", "validation" },
    { "NotFound", "not_found" },
    { "Settings", "settings" },
    { "Database", "database" },
} } };
// Database is the last code, at position 3, so the table needs 3 + 1 = 4 rows. The check covers
// the count and not the order: swapped rows still compile, so a new code needs its row at the same
// position, and a code added after Database must be named here in its place.
static_assert(error_codes.rows.size() == static_cast<std::size_t>(ProjectCommandErrorCode::Database) + 1);

wire::TypeDescription describe_project_command_error_code(wire::TypeRegistry& r)
{
    return wire::named_type(r, projects_module, "ProjectCommandErrorCode",
        [](wire::TypeRegistry&) { return error_codes.describe(); });
}

} // namespace

// Gives the text written to the page, not the name used in the bindings: NotFound yields
// "not_found".
std::string_view project_error_code_text(ProjectCommandErrorCode code)
{
    return error_codes.text(code);
}

// The calls append to `out` in turn, so their sequence is the key order and close() has to come
// last. Keys and nullability must agree with project_rows. It reports success on every path; the
// Expected result is the form in which write_one and write_list are handed it as their writer for
// a single project.
Expected<void> serialize_project(Project const& project, std::string& out)
{
    wire::ObjectWriter(out)
        .integer("id", project.id)
        .text("name", project.name)
        .nullable_text("color", project.color)
        .nullable_text("icon", project.icon)
        .nullable_integer("deletedAt", project.deleted_at)
        .integer("createdAt", project.created_at)
        .integer("updatedAt", project.updated_at)
        .integer("taskCount", project.task_count)
        .close();
    return {};
}

wire::Answer serialize_project_reply(Project project)
{
    return wire::reply_or_json_error(wire::write_one(project, serialize_project));
}

wire::Answer serialize_project_list_reply(std::vector<Project> projects)
{
    return wire::reply_or_json_error(wire::write_list(projects, serialize_project));
}

// A missing project 7 leaves with the code "not_found" and the message "project 7 was not found".
wire::ReplyJson serialize_project_command_error(ProjectCommandError const& error)
{
    return wire::command_error_json(project_error_code_text(error.code), error.message);
}

wire::Rejection to_rejection(ProjectCommandError const& error)
{
    return wire::Rejection { serialize_project_command_error(error) };
}

// A namespace-scope constexpr is normally local to its file. These four shapes are visible outside
// it because the header, included above, declares them extern first; without that declaration,
// users of the header would not link.
constexpr wire::RecordShape<CreateProjectInput> create_project_input_shape { "CreateProjectInput",
    create_fields };
constexpr wire::RecordShape<UpdateProjectInput> update_project_input_shape { "UpdateProjectInput",
    update_fields };
// Unlike the other three shapes, this one ignores unknown keys and turns on the container default.
// The empty braces only fill the parameter in between, so that the last one can be given.
constexpr wire::RecordShape<ListProjectsInput> list_projects_input_shape { "ListProjectsInput", list_fields,
    wire::UnknownKeys::Ignore, {}, wire::ContainerDefault::Yes };
constexpr wire::RecordShape<ReorderProjectsInput> reorder_projects_input_shape { "ReorderProjectsInput",
    reorder_fields };

// This and the next three deserializers share one signature, from a Json value to an Expected
// record. That lets the argument readers below pass them to read_argument as template arguments.
Expected<CreateProjectInput> deserialize_create_project_input(wire::Json const& value)
{
    return wire::read_record(value, create_project_input_shape);
}

Expected<UpdateProjectInput> deserialize_update_project_input(wire::Json const& value)
{
    return wire::read_record(value, update_project_input_shape);
}

Expected<ListProjectsInput> deserialize_list_projects_input(wire::Json const& value)
{
    return wire::read_record(value, list_projects_input_shape);
}

Expected<ReorderProjectsInput> deserialize_reorder_projects_input(wire::Json const& value)
{
    return wire::read_record(value, reorder_projects_input_shape);
}

// An id is a bare number, so the integer reader is used directly, with no shape or deserializer of
// its own.
wire::ArgResult<ProjectId> read_project_id_arg(wire::Request const& request, std::string_view key)
{
    return wire::read_argument<wire::read_i64>(request, key);
}

wire::ArgResult<CreateProjectInput> read_create_project_input_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_create_project_input>(request, key);
}

wire::ArgResult<UpdateProjectInput> read_update_project_input_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_update_project_input>(request, key);
}

wire::ArgResult<ListProjectsInput> read_list_projects_input_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_list_projects_input>(request, key);
}

wire::ArgResult<ReorderProjectsInput> read_reorder_projects_input_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_reorder_projects_input>(request, key);
}

// Project is only written, so it has no shape; its name and rows are passed separately here, while
// the input records below bring both in their shapes.
wire::TypeDescription describe_project(wire::TypeRegistry& r)
{
    return wire::named_record(r, projects_module, "Project", project_rows);
}

wire::TypeDescription describe_create_project_input(wire::TypeRegistry& r)
{
    return wire::named_record(r, projects_module, create_project_input_shape);
}

wire::TypeDescription describe_update_project_input(wire::TypeRegistry& r)
{
    return wire::named_record(r, projects_module, update_project_input_shape);
}

wire::TypeDescription describe_list_projects_input(wire::TypeRegistry& r)
{
    return wire::named_record(r, projects_module, list_projects_input_shape);
}

wire::TypeDescription describe_reorder_projects_input(wire::TypeRegistry& r)
{
    return wire::named_record(r, projects_module, reorder_projects_input_shape);
}

wire::TypeDescription describe_project_command_error(wire::TypeRegistry& r)
{
    return wire::named_type(r, projects_module, "ProjectCommandError", [](wire::TypeRegistry& r) {
        // This `r` is the registry handed to the callback and hides the outer one. The lambda
        // captures nothing, so the code type is described through the callback's registry.
        return wire::command_error_description(r, describe_project_command_error_code(r));
    });
}

} // namespace palvo::projects
