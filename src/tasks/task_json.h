#pragma once

#include "base/error.h"
#include "tasks/task.h"
#include "wire/answer.h"
#include "wire/json.h"
#include "wire/record_reader.h"
#include "wire/request.h"
#include "wire/type_description.h"

#include <string>
#include <string_view>
#include <vector>

// The JSON forms of the task records, what the pages send and what they receive, and
// their descriptions for the page bindings.
namespace palvo::tasks {

std::string_view task_error_code_text(TaskCommandErrorCode);

// Appends the task's compact JSON object to the reply's text, written directly.
Expected<void> serialize_task(Task const&, std::string& out);
wire::Answer serialize_task_reply(Task);
wire::Answer serialize_task_list_reply(std::vector<Task>);

// {"code", "message"}: the rejected value of a failed task command.
wire::ReplyJson serialize_task_command_error(TaskCommandError const&);
wire::Rejection to_rejection(TaskCommandError const&);

// The field tables that read the argument records and describe them.
extern wire::RecordShape<TaskFilters> const task_filters_shape;
extern wire::RecordShape<CreateTaskInput> const create_task_input_shape;
extern wire::RecordShape<UpdateTaskInput> const update_task_input_shape;

Expected<TaskFilters> deserialize_task_filters(wire::Json const&);
Expected<CreateTaskInput> deserialize_create_task_input(wire::Json const&);
Expected<UpdateTaskInput> deserialize_update_task_input(wire::Json const&);

wire::ArgResult<TaskId> read_task_id_arg(wire::Request const&, std::string_view key);
wire::ArgResult<TaskFilters> read_task_filters_arg(wire::Request const&, std::string_view key);
wire::ArgResult<CreateTaskInput> read_create_task_input_arg(wire::Request const&, std::string_view key);
wire::ArgResult<UpdateTaskInput> read_update_task_input_arg(wire::Request const&, std::string_view key);

wire::TypeDescription describe_task_id(wire::TypeRegistry&);
wire::TypeDescription describe_project_id(wire::TypeRegistry&);
wire::TypeDescription describe_task(wire::TypeRegistry&);
wire::TypeDescription describe_task_filters(wire::TypeRegistry&);
wire::TypeDescription describe_create_task_input(wire::TypeRegistry&);
wire::TypeDescription describe_update_task_input(wire::TypeRegistry&);
wire::TypeDescription describe_task_command_error(wire::TypeRegistry&);

} // namespace palvo::tasks
