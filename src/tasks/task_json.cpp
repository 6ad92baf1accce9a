// Task records on the wire: the writer of Task and of the error record, the field
// tables of the three argument records, and the descriptions of all of them.
#include "tasks/task_json.h"

#include "base/try.h"
#include "wire/argument_reader.h"
#include "wire/object_writer.h"
#include "wire/record_description.h"
#include "wire/record_reader.h"
#include "wire/reply_json.h"
#include "wire/reply_writer.h"

namespace palvo::tasks {

namespace {

using wire::describe_list;
using wire::describe_nullable;
using wire::describe_plain_number;
using wire::FieldFlags;
using wire::Presence;
using wire::read_i32;
using wire::read_i64;
using wire::read_list;
using wire::read_nullable;

// Turns page arguments into typed records, and tasks and errors into reply JSON. An argument
// passes from its read function through wire::read_argument to a deserialize function, which
// applies the record's shape. The same shape feeds the describe function, so reader and bindings
// share one field table. Output has no such tie: serialize_task writes the keys by hand and
// task_rows describes them, so a changed Task field must be edited in both.
constexpr wire::TypeModule tasks_module { "palvo_lib::tasks", "src/tasks" };
// ProjectId is named in the projects' module but described here: tasks refer to it,
// and its C++ type sits in tasks/task.h, below the projects.
constexpr wire::TypeModule projects_module { "palvo_lib::projects", "src/projects" };

// TypeOverridden goes with fields described directly as a plain number, alone or inside a nullable
// or list. Ids do without it because they are described through a named type, as does a priority
// described by describe_i32.
constexpr auto absent_number = FieldFlags::MayBeAbsent | FieldFlags::TypeOverridden;
constexpr auto nullable_number = describe_nullable<describe_plain_number>;
constexpr auto nullable_bool = describe_nullable<wire::describe_bool>;
constexpr auto nullable_text = describe_nullable<wire::describe_text>;
// The elements are read as bare read_i64 values; only the description gives them the ProjectId
// name.
constexpr auto project_id_list = describe_list<describe_project_id>;

// No field is required, so a page sends just the conditions it wants, and push_task_filters adds
// nothing for an empty optional or list, except that an absent "deleted" still hides deleted
// tasks. The scalars are wrapped in read_nullable, the two lists are not.
constexpr wire::Field<TaskFilters> filter_fields[] = {
    wire::field<&TaskFilters::due_at_start, read_nullable<read_i64>, nullable_number>(
        "dueAtStart", Presence::Defaulted, absent_number),
    wire::field<&TaskFilters::due_at_end, read_nullable<read_i64>, nullable_number>(
        "dueAtEnd", Presence::Defaulted, absent_number),
    wire::field<&TaskFilters::has_due, read_nullable<wire::read_bool>, nullable_bool>(
        "hasDue", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&TaskFilters::completed, read_nullable<wire::read_bool>, nullable_bool>(
        "completed", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&TaskFilters::deleted, read_nullable<wire::read_bool>, nullable_bool>(
        "deleted", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&TaskFilters::project_ids, read_list<read_i64>, project_id_list>(
        "projectIds", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&TaskFilters::priorities, read_list<read_i32>, describe_list<describe_plain_number>>(
        "priorities", Presence::Defaulted, absent_number),
};

// Only the title is required. "completed" uses read_null_as_default where its neighbours use
// read_nullable: a null turns into the default value, not an empty optional, while the description
// still tells the page that null may be sent.
constexpr wire::Field<CreateTaskInput> create_fields[] = {
    wire::field<&CreateTaskInput::title, wire::read_text, wire::describe_text>("title", Presence::Required),
    wire::field<&CreateTaskInput::description, read_nullable<wire::read_text>, nullable_text>(
        "description", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&CreateTaskInput::priority, read_nullable<read_i32>, describe_nullable<wire::describe_i32>>(
        "priority", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&CreateTaskInput::due_at, read_nullable<read_i64>, nullable_number>(
        "dueAt", Presence::Defaulted, absent_number),
    wire::field<&CreateTaskInput::completed, wire::read_null_as_default<wire::read_bool>, nullable_bool>(
        "completed", Presence::Defaulted, FieldFlags::MayBeAbsent),
    wire::field<&CreateTaskInput::project_ids, read_list<read_i64>, project_id_list>(
        "projectIds", Presence::Defaulted, FieldFlags::MayBeAbsent),
};

// An update carries the whole editable state, not a patch: {"title": "A"} lacks the required
// priority, completed and projectIds. Unlike on creation, priority and completed take no null
// here. The description and the due time are Optional and lack MayBeAbsent, so their binding
// differs from the one for creation.
constexpr wire::Field<UpdateTaskInput> update_fields[] = {
    wire::field<&UpdateTaskInput::title, wire::read_text, wire::describe_text>("title", Presence::Required),
    wire::field<&UpdateTaskInput::description, read_nullable<wire::read_text>, nullable_text>(
        "description", Presence::Optional),
    wire::field<&UpdateTaskInput::priority, read_i32, wire::describe_i32>("priority", Presence::Required),
    wire::field<&UpdateTaskInput::due_at, read_nullable<read_i64>, nullable_number>(
        "dueAt", Presence::Optional, FieldFlags::TypeOverridden),
    wire::field<&UpdateTaskInput::completed, wire::read_bool, wire::describe_bool>(
        "completed", Presence::Required),
    wire::field<&UpdateTaskInput::project_ids, read_list<read_i64>, project_id_list>(
        "projectIds", Presence::Required),
};

// Written only: described beside its writer, serialize_task.
constexpr wire::FieldRow task_rows[] = {
    { "id", describe_task_id },
    { "title", wire::describe_text },
    { "description", nullable_text },
    { "priority", wire::describe_i32 },
    { "dueAt", nullable_number, FieldFlags::TypeOverridden },
    { "completedAt", nullable_number, FieldFlags::TypeOverridden },
    { "deletedAt", nullable_number, FieldFlags::TypeOverridden },
    { "createdAt", describe_plain_number, FieldFlags::TypeOverridden },
    { "updatedAt", describe_plain_number, FieldFlags::TypeOverridden },
    { "projectIds", project_id_list },
};

// The codes in TaskCommandErrorCode's order: their names in the bindings and the texts written.
constexpr wire::EnumVariants<TaskCommandErrorCode, 3> error_codes { { {
    { "Validation", "validation" },
    { "NotFound", "not_found" },
    { "Database", "database" },
} } };
// With three rows, Database must have the value 2, so a code inserted before it without a row of
// its own stops the build. The check compares counts only; the order of the rows has to be kept by
// hand.
static_assert(error_codes.rows.size() == static_cast<std::size_t>(TaskCommandErrorCode::Database) + 1);

// The variants come from error_codes, the table task_error_code_text also reads, so a renamed code
// changes in the bindings and in the replies together.
wire::TypeDescription describe_task_command_error_code(wire::TypeRegistry& r)
{
    return wire::named_type(
        r, tasks_module, "TaskCommandErrorCode", [](wire::TypeRegistry&) { return error_codes.describe(); });
}

} // namespace

std::string_view task_error_code_text(TaskCommandErrorCode code)
{
    return error_codes.text(code);
}

Expected<void> serialize_task(Task const& task, std::string& out)
{
    // Key names, order and nullability mirror task_rows, and no compile-time check compares the
    // two. An empty optional still goes through its nullable writer, so the set of keys does not
    // depend on the task.
    wire::ObjectWriter(out)
        .integer("id", task.id)
        .text("title", task.title)
        .nullable_text("description", task.description)
        .integer("priority", task.priority)
        .nullable_integer("dueAt", task.due_at)
        .nullable_integer("completedAt", task.completed_at)
        .nullable_integer("deletedAt", task.deleted_at)
        .integer("createdAt", task.created_at)
        .integer("updatedAt", task.updated_at)
        .integers("projectIds", task.project_ids)
        .close();
    // No step above reports a failure; the Expected return is the form in which write_one and
    // write_list are given this writer.
    return {};
}

wire::Answer serialize_task_reply(Task task)
{
    // A failure from write_one is not handled here but handed on to reply_or_json_error, which
    // makes the answer in both cases.
    return wire::reply_or_json_error(wire::write_one(task, serialize_task));
}

wire::Answer serialize_task_list_reply(std::vector<Task> tasks)
{
    // Uses the same element writer as the single reply, so a task looks the same to the page
    // whether it was fetched alone or in a list.
    return wire::reply_or_json_error(wire::write_list(tasks, serialize_task));
}

// The code becomes its wire text and the message goes in as it is: NotFound for task 7 gives the
// code "not_found" with "task 7 was not found".
wire::ReplyJson serialize_task_command_error(TaskCommandError const& error)
{
    return wire::command_error_json(task_error_code_text(error.code), error.message);
}

wire::Rejection to_rejection(TaskCommandError const& error)
{
    return wire::Rejection { serialize_task_command_error(error) };
}

// The trailing arguments are spelled out to reach ContainerDefault::Yes, which suits a record
// whose fields are all Defaulted; the two input shapes below have required fields and leave it
// out. The header's extern declarations give these constexpr objects external linkage, which they
// would not have by themselves.
constexpr wire::RecordShape<TaskFilters> task_filters_shape { "TaskFilters", filter_fields,
    wire::UnknownKeys::Ignore, {}, wire::ContainerDefault::Yes };
constexpr wire::RecordShape<CreateTaskInput> create_task_input_shape { "CreateTaskInput", create_fields };
constexpr wire::RecordShape<UpdateTaskInput> update_task_input_shape { "UpdateTaskInput", update_fields };

Expected<TaskFilters> deserialize_task_filters(wire::Json const& value)
{
    return wire::read_record(value, task_filters_shape);
}

// Checks only the JSON form. The table holds no range, so a priority of 9 is read like any other
// i32; the limits 1 to 5 belong to validate_task_priority.
Expected<CreateTaskInput> deserialize_create_task_input(wire::Json const& value)
{
    return wire::read_record(value, create_task_input_shape);
}

Expected<UpdateTaskInput> deserialize_update_task_input(wire::Json const& value)
{
    return wire::read_record(value, update_task_input_shape);
}

// An id needs no record shape, so read_i64 serves directly as the reader. Whether such a task
// exists is not asked here; get_task_by_id answers that with not found.
wire::ArgResult<TaskId> read_task_id_arg(wire::Request const& request, std::string_view key)
{
    return wire::read_argument<read_i64>(request, key);
}

wire::ArgResult<TaskFilters> read_task_filters_arg(wire::Request const& request, std::string_view key)
{
    // The deserialize function is itself the template argument, in the place read_i64 takes for an
    // id.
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

// Task ids and project ids are both plain numbers in the JSON; their separate named types are what
// tells them apart in the bindings.
wire::TypeDescription describe_task_id(wire::TypeRegistry& r)
{
    return wire::named_type(r, tasks_module, "TaskId", wire::describe_plain_number);
}

wire::TypeDescription describe_project_id(wire::TypeRegistry& r)
{
    return wire::named_type(r, projects_module, "ProjectId", wire::describe_plain_number);
}

wire::TypeDescription describe_task(wire::TypeRegistry& r)
{
    // Task is only written and has no shape, so its name and rows are passed separately; the input
    // records below take both from their shape.
    return wire::named_record(r, tasks_module, "Task", task_rows);
}

wire::TypeDescription describe_task_filters(wire::TypeRegistry& r)
{
    return wire::named_record(r, tasks_module, task_filters_shape);
}

wire::TypeDescription describe_create_task_input(wire::TypeRegistry& r)
{
    return wire::named_record(r, tasks_module, create_task_input_shape);
}

wire::TypeDescription describe_update_task_input(wire::TypeRegistry& r)
{
    return wire::named_record(r, tasks_module, update_task_input_shape);
}

wire::TypeDescription describe_task_command_error(wire::TypeRegistry& r)
{
    // The callback describes the code type through the same registry, so the error record refers
    // to the named TaskCommandErrorCode.
    return wire::named_type(r, tasks_module, "TaskCommandError", [](wire::TypeRegistry& r) {
        return wire::command_error_description(r, describe_task_command_error_code(r));
    });
}

} // namespace palvo::tasks
