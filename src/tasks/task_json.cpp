// Task records on the wire: the writer of Task and of the error record, and the
// field tables of the three argument records.
#include "tasks/task_json.h"

#include "base/try.h"
#include "wire/argument_reader.h"
#include "wire/record_reader.h"
#include "wire/reply_json.h"
#include "wire/reply_writer.h"

namespace palvo::tasks {

namespace {

using wire::Presence;
using wire::read_i32;
using wire::read_i64;
using wire::read_list;
using wire::read_nullable;

constexpr wire::Field<TaskFilters> filter_fields[] = {
    wire::field<&TaskFilters::due_at_start, read_nullable<read_i64>>("dueAtStart", Presence::Defaulted),
    wire::field<&TaskFilters::due_at_end, read_nullable<read_i64>>("dueAtEnd", Presence::Defaulted),
    wire::field<&TaskFilters::has_due, read_nullable<wire::read_bool>>("hasDue", Presence::Defaulted),
    wire::field<&TaskFilters::completed, read_nullable<wire::read_bool>>("completed", Presence::Defaulted),
    wire::field<&TaskFilters::deleted, read_nullable<wire::read_bool>>("deleted", Presence::Defaulted),
    wire::field<&TaskFilters::project_ids, read_list<read_i64>>("projectIds", Presence::Defaulted),
    wire::field<&TaskFilters::priorities, read_list<read_i32>>("priorities", Presence::Defaulted),
};

constexpr wire::Field<CreateTaskInput> create_fields[] = {
    wire::field<&CreateTaskInput::title, wire::read_text>("title", Presence::Required),
    wire::field<&CreateTaskInput::description, read_nullable<wire::read_text>>(
        "description", Presence::Defaulted),
    wire::field<&CreateTaskInput::priority, read_nullable<read_i32>>("priority", Presence::Defaulted),
    wire::field<&CreateTaskInput::due_at, read_nullable<read_i64>>("dueAt", Presence::Defaulted),
    wire::field<&CreateTaskInput::completed, wire::read_null_as_default<wire::read_bool>>(
        "completed", Presence::Defaulted),
    wire::field<&CreateTaskInput::project_ids, read_list<read_i64>>("projectIds", Presence::Defaulted),
};

constexpr wire::Field<UpdateTaskInput> update_fields[] = {
    wire::field<&UpdateTaskInput::title, wire::read_text>("title", Presence::Required),
    wire::field<&UpdateTaskInput::description, read_nullable<wire::read_text>>(
        "description", Presence::Optional),
    wire::field<&UpdateTaskInput::priority, read_i32>("priority", Presence::Required),
    wire::field<&UpdateTaskInput::due_at, read_nullable<read_i64>>("dueAt", Presence::Optional),
    wire::field<&UpdateTaskInput::completed, wire::read_bool>("completed", Presence::Required),
    wire::field<&UpdateTaskInput::project_ids, read_list<read_i64>>("projectIds", Presence::Required),
};

} // namespace

std::string_view task_error_code_text(TaskCommandErrorCode code)
{
    switch (code) {
    case TaskCommandErrorCode::Validation:
        return "validation";
    case TaskCommandErrorCode::NotFound:
        return "not_found";
    case TaskCommandErrorCode::Database:
        return "database";
    }
    return "database";
}

wire::ReplyJson task_to_json(Task const& task)
{
    wire::ReplyJson out = wire::ReplyJson::object();
    out["id"] = task.id;
    out["title"] = task.title;
    out["description"] = wire::nullable_json(task.description);
    out["priority"] = task.priority;
    out["dueAt"] = wire::nullable_json(task.due_at);
    out["completedAt"] = wire::nullable_json(task.completed_at);
    out["deletedAt"] = wire::nullable_json(task.deleted_at);
    out["createdAt"] = task.created_at;
    out["updatedAt"] = task.updated_at;
    out["projectIds"] = task.project_ids;
    return out;
}

Expected<void> serialize_task(Task const& task, std::string& out)
{
    return wire::append_json(task_to_json(task), out);
}

wire::Answer serialize_task_reply(Task task)
{
    return wire::reply_or_json_error(wire::write_one(task, serialize_task));
}

wire::Answer serialize_task_list_reply(std::vector<Task> tasks)
{
    return wire::reply_or_json_error(wire::write_list(tasks, serialize_task));
}

wire::ReplyJson task_command_error_to_json(TaskCommandError const& error)
{
    return wire::command_error_json(task_error_code_text(error.code), error.message);
}

wire::Rejection to_rejection(TaskCommandError const& error)
{
    return wire::Rejection { task_command_error_to_json(error) };
}

Expected<TaskFilters> deserialize_task_filters(wire::Json const& value)
{
    return wire::read_record(value, wire::RecordShape<TaskFilters> { "TaskFilters", filter_fields });
}

Expected<CreateTaskInput> deserialize_create_task_input(wire::Json const& value)
{
    return wire::read_record(value, wire::RecordShape<CreateTaskInput> { "CreateTaskInput", create_fields });
}

Expected<UpdateTaskInput> deserialize_update_task_input(wire::Json const& value)
{
    return wire::read_record(value, wire::RecordShape<UpdateTaskInput> { "UpdateTaskInput", update_fields });
}

wire::ArgResult<TaskId> read_task_id_arg(wire::Request const& request, std::string_view key)
{
    return wire::read_argument<read_i64>(request, key);
}

wire::ArgResult<TaskFilters> read_task_filters_arg(wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_task_filters>(request, key);
}

wire::ArgResult<CreateTaskInput> read_create_task_input_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_create_task_input>(request, key);
}

wire::ArgResult<UpdateTaskInput> read_update_task_input_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_update_task_input>(request, key);
}

} // namespace palvo::tasks
