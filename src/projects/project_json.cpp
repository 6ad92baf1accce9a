// Project records on the wire: the writer of Project and of the error record, and the
// field tables of the four argument records.
#include "projects/project_json.h"

#include "wire/argument_reader.h"
#include "wire/record_reader.h"
#include "wire/reply_json.h"
#include "wire/reply_writer.h"

namespace palvo::projects {

namespace {

using wire::Presence;
using wire::read_nullable;
using wire::read_text;

constexpr wire::Field<CreateProjectInput> create_fields[] = {
    wire::field<&CreateProjectInput::name, read_text>("name", Presence::Required),
    wire::field<&CreateProjectInput::color, read_nullable<read_text>>("color", Presence::Defaulted),
    wire::field<&CreateProjectInput::icon, read_nullable<read_text>>("icon", Presence::Defaulted),
};

constexpr wire::Field<UpdateProjectInput> update_fields[] = {
    wire::field<&UpdateProjectInput::name, read_text>("name", Presence::Required),
    wire::field<&UpdateProjectInput::color, read_nullable<read_text>>("color", Presence::Optional),
    wire::field<&UpdateProjectInput::icon, read_nullable<read_text>>("icon", Presence::Optional),
};

constexpr wire::Field<ListProjectsInput> list_fields[] = {
    wire::field<&ListProjectsInput::deleted, wire::read_bool>("deleted", Presence::Defaulted),
};

constexpr wire::Field<ReorderProjectsInput> reorder_fields[] = {
    wire::field<&ReorderProjectsInput::project_ids, wire::read_list<wire::read_i64>>(
        "projectIds", Presence::Required),
};

} // namespace

std::string_view project_error_code_text(ProjectCommandErrorCode code)
{
    switch (code) {
    case ProjectCommandErrorCode::Validation:
        return "validation";
    case ProjectCommandErrorCode::NotFound:
        return "not_found";
    case ProjectCommandErrorCode::Settings:
        return "settings";
    case ProjectCommandErrorCode::Database:
        return "database";
    }
    return "database";
}

wire::ReplyJson project_to_json(Project const& project)
{
    wire::ReplyJson out = wire::ReplyJson::object();
    out["id"] = project.id;
    out["name"] = project.name;
    out["color"] = wire::nullable_json(project.color);
    out["icon"] = wire::nullable_json(project.icon);
    out["deletedAt"] = wire::nullable_json(project.deleted_at);
    out["createdAt"] = project.created_at;
    out["updatedAt"] = project.updated_at;
    out["taskCount"] = project.task_count;
    return out;
}

Expected<void> serialize_project(Project const& project, std::string& out)
{
    return wire::append_json(project_to_json(project), out);
}

wire::Answer serialize_project_reply(Project project)
{
    return wire::reply_or_json_error(wire::write_one(project, serialize_project));
}

wire::Answer serialize_project_list_reply(std::vector<Project> projects)
{
    return wire::reply_or_json_error(wire::write_list(projects, serialize_project));
}

wire::ReplyJson serialize_project_command_error(ProjectCommandError const& error)
{
    return wire::command_error_json(project_error_code_text(error.code), error.message);
}

wire::Rejection to_rejection(ProjectCommandError const& error)
{
    return wire::Rejection { serialize_project_command_error(error) };
}

Expected<CreateProjectInput> deserialize_create_project_input(wire::Json const& value)
{
    return wire::read_record(
        value, wire::RecordShape<CreateProjectInput> { "CreateProjectInput", create_fields });
}

Expected<UpdateProjectInput> deserialize_update_project_input(wire::Json const& value)
{
    return wire::read_record(
        value, wire::RecordShape<UpdateProjectInput> { "UpdateProjectInput", update_fields });
}

Expected<ListProjectsInput> deserialize_list_projects_input(wire::Json const& value)
{
    return wire::read_record(
        value, wire::RecordShape<ListProjectsInput> { "ListProjectsInput", list_fields });
}

Expected<ReorderProjectsInput> deserialize_reorder_projects_input(wire::Json const& value)
{
    return wire::read_record(
        value, wire::RecordShape<ReorderProjectsInput> { "ReorderProjectsInput", reorder_fields });
}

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

} // namespace palvo::projects
