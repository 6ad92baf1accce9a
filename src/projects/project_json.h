#pragma once

#include "base/error.h"
#include "projects/project.h"
#include "wire/answer.h"
#include "wire/json.h"
#include "wire/record_reader.h"
#include "wire/request.h"
#include "wire/type_description.h"

#include <string>
#include <string_view>
#include <vector>

// The JSON forms of the project records, what the pages send and what they receive, and
// their descriptions for the page bindings.
namespace palvo::projects {

std::string_view project_error_code_text(ProjectCommandErrorCode);

// Appends the project's compact JSON object to the reply's text, written directly.
Expected<void> serialize_project(Project const&, std::string& out);
wire::Answer serialize_project_reply(Project);
wire::Answer serialize_project_list_reply(std::vector<Project>);

// {"code", "message"}: the rejected value of a failed project command.
wire::ReplyJson serialize_project_command_error(ProjectCommandError const&);
wire::Rejection to_rejection(ProjectCommandError const&);

// The field tables that read the argument records and describe them.
extern wire::RecordShape<CreateProjectInput> const create_project_input_shape;
extern wire::RecordShape<UpdateProjectInput> const update_project_input_shape;
extern wire::RecordShape<ListProjectsInput> const list_projects_input_shape;
extern wire::RecordShape<ReorderProjectsInput> const reorder_projects_input_shape;

Expected<CreateProjectInput> deserialize_create_project_input(wire::Json const&);
Expected<UpdateProjectInput> deserialize_update_project_input(wire::Json const&);
Expected<ListProjectsInput> deserialize_list_projects_input(wire::Json const&);
Expected<ReorderProjectsInput> deserialize_reorder_projects_input(wire::Json const&);

wire::ArgResult<ProjectId> read_project_id_arg(wire::Request const&, std::string_view key);
wire::ArgResult<CreateProjectInput> read_create_project_input_arg(wire::Request const&, std::string_view key);
wire::ArgResult<UpdateProjectInput> read_update_project_input_arg(wire::Request const&, std::string_view key);
wire::ArgResult<ListProjectsInput> read_list_projects_input_arg(wire::Request const&, std::string_view key);
wire::ArgResult<ReorderProjectsInput> read_reorder_projects_input_arg(
    wire::Request const&, std::string_view key);

wire::TypeDescription describe_project(wire::TypeRegistry&);
wire::TypeDescription describe_create_project_input(wire::TypeRegistry&);
wire::TypeDescription describe_update_project_input(wire::TypeRegistry&);
wire::TypeDescription describe_list_projects_input(wire::TypeRegistry&);
wire::TypeDescription describe_reorder_projects_input(wire::TypeRegistry&);
wire::TypeDescription describe_project_command_error(wire::TypeRegistry&);

} // namespace palvo::projects
