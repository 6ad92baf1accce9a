// The task store fixture and the printers that make failures readable.
#include "task_store_test.h"

#include "tasks/task_commands.h"

namespace palvo::testing {

std::ostream& operator<<(std::ostream& out, Stored const& value)
{
    // Quotes are added only around a present description, so an empty one prints as "" and an
    // absent one as null.
    out << "{ \"" << value.title << "\", " << (value.description ? "\"" + *value.description + "\"" : "null")
        << ", priority " << value.priority << ", due "
        << (value.due_at ? std::to_string(*value.due_at) : "null")
        << (value.completed ? ", completed" : ", open") << ", projects [";
    for (auto id : value.project_ids)
        out << ' ' << id;
    return out << " ] }";
}

// Reduces completed_at to a flag, so expectations need not know the instant.
Stored stored(tasks::Task const& task)
{
    return { task.title, task.description, task.priority, task.due_at, task.completed_at.has_value(),
        task.project_ids };
}

void TaskStoreTest::SetUp()
{
    DatabaseTest::SetUp();
    exec(db::Query {
        "INSERT INTO projects (id, name) VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e')" });
    exec(db::Query { "INSERT INTO projects (id, name, deleted_at) VALUES (6, 'gone', 1)" });
    // Drops the seeding statements, so tests can count from zero.
    journal().clear();
}

std::vector<std::string> TaskStoreTest::emitted_names() const
{
    std::vector<std::string> names;
    for (auto const& event : app.emitted())
        names.push_back(event.event);
    return names;
}

tasks::Task TaskStoreTest::task(tasks::TaskId id)
{
    auto found = tasks::get_task(pool(), id);
    // EXPECT is used because ASSERT needs a function returning void; an absent task therefore
    // records a failure and continues with a default Task.
    EXPECT_TRUE(found.has_value()) << found.error();
    return found.value_or(tasks::Task {});
}

} // namespace palvo::testing

namespace palvo::tasks {

std::ostream& operator<<(std::ostream& out, TaskCommandError const& error)
{
    // Indexed by the numeric value of the code: the order must match the enumerators, and a new
    // enumerator needs an entry here.
    char const* codes[] = { "validation", "not_found", "database" };
    return out << codes[static_cast<int>(error.code)] << ": " << error.message;
}

} // namespace palvo::tasks
