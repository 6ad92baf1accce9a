// Each record's description lists exactly the fields its reader accepts or its writer
// writes, so no field goes missing from the page bindings.
#include "projects/project_json.h"
#include "settings/easy_mode_settlement_json.h"
#include "settings/settings_json.h"
#include "tasks/task_json.h"
#include "windows/easy_mode_json.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace palvo {
namespace {

using Keys = std::set<std::string>;

// The leading string goes to the base's `name` and serves twice: as part of the test's name and as
// the type name that the registry must hold.
struct RecordCase : palvo::testing::NamedCase<RecordCase> {
    wire::TypeDescription (*describe)(wire::TypeRegistry&);
    std::function<Keys()> fields; // what the reader accepts or the writer writes
};

// Turns a reader's shape into a function that lists its keys. The shape is captured by reference
// and read later, when the test runs, so it has to outlive the returned function; a temporary must
// not be passed.
template<typename Record> std::function<Keys()> read_by(wire::RecordShape<Record> const& shape)
{
    return [&shape] {
        Keys keys;
        for (auto key : wire::record_keys(shape))
            keys.emplace(key);
        return keys;
    };
}

// The keys of a record its writer appends straight to a reply's text.
template<typename Record>
std::function<Keys()> written_as_text(Expected<void> (*write)(Record const&, std::string&))
{
    // Writes a default record, parses the text back and collects its keys. A field that the writer
    // leaves out when it is empty would be missing here and fail the comparison, so the writer has
    // to put out all its fields even for a default record.
    return [write] {
        std::string out;
        EXPECT_TRUE(write(Record {}, out));
        auto const json = wire::parse_body(out).value();
        Keys keys;
        for (auto const& [key, value] : json.items())
            keys.insert(key);
        return keys;
    };
}

// The same for writers that return a JSON value instead of appending text, so no parsing is
// needed.
std::function<Keys()> written_by(std::function<wire::ReplyJson()> write)
{
    return [write = std::move(write)] {
        Keys keys;
        // Held in a local because `items()` refers to the object without owning it; a temporary
        // could be gone before the loop reads it.
        auto const json = write();
        for (auto const& [key, value] : json.items())
            keys.insert(key);
        return keys;
    };
}

class RecordDescription : public ::testing::TestWithParam<RecordCase> { };

// Describing a type registers its definition and returns a reference, whose name leads back to the
// full entry. Comparing whole sets catches differences both ways: a field the description lacks
// and one that the reader or writer does not know.
TEST_P(RecordDescription, ListsTheFieldsItsReaderOrWriterTakes)
{
    wire::TypeRegistry registry;
    auto reference = GetParam().describe(registry);
    auto const* named = registry.find(reference.name);
    // Stops here if the type was not registered or has no definition, since the lines below
    // dereference both.
    ASSERT_TRUE(named && named->definition);
    ASSERT_EQ(named->name, GetParam().name);
    Keys described;
    for (auto const& field : named->definition->fields)
        described.insert(wire::camel_case(field.name));
    // Description names are turned into camel case first, because the keys from the reader or
    // writer are already in their JSON spelling.
    EXPECT_EQ(described, GetParam().fields());
}

// The physical point and the settlement are both read and written, so each has two rows that check
// one description against either side. Their names repeat, and GoogleTest needs unique ones, so
// the row's index is appended: the two points become `EasyModePhysicalPoint13` and
// `EasyModePhysicalPoint14`. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Records, RecordDescription,
    ::testing::Values(
        RecordCase { "TaskFilters", tasks::describe_task_filters, read_by(tasks::task_filters_shape) },
        RecordCase {
            "CreateTaskInput", tasks::describe_create_task_input, read_by(tasks::create_task_input_shape) },
        RecordCase {
            "UpdateTaskInput", tasks::describe_update_task_input, read_by(tasks::update_task_input_shape) },
        RecordCase { "Task", tasks::describe_task, written_as_text(tasks::serialize_task) },
        RecordCase { "TaskCommandError", tasks::describe_task_command_error,
            written_by([] { return tasks::serialize_task_command_error({}); }) },
        RecordCase { "CreateProjectInput", projects::describe_create_project_input,
            read_by(projects::create_project_input_shape) },
        RecordCase { "UpdateProjectInput", projects::describe_update_project_input,
            read_by(projects::update_project_input_shape) },
        RecordCase { "ListProjectsInput", projects::describe_list_projects_input,
            read_by(projects::list_projects_input_shape) },
        RecordCase { "ReorderProjectsInput", projects::describe_reorder_projects_input,
            read_by(projects::reorder_projects_input_shape) },
        RecordCase { "Project", projects::describe_project, written_as_text(projects::serialize_project) },
        RecordCase { "ProjectCommandError", projects::describe_project_command_error,
            written_by([] { return projects::serialize_project_command_error({}); }) },
        RecordCase {
            "SettingsUpdate", settings::describe_settings_update, read_by(settings::settings_update_shape) },
        RecordCase { "Settings", settings::describe_settings,
            written_by([] { return settings::settings_to_json({}); }) },
        RecordCase { "EasyModePhysicalPoint", settings::describe_physical_point,
            read_by(settings::physical_point_shape) },
        RecordCase { "EasyModePhysicalPoint", settings::describe_physical_point,
            written_by([] { return settings::point_to_json(settings::EasyModePhysicalPoint {}); }) },
        RecordCase { "EasyModeLogicalPoint", settings::describe_logical_point,
            read_by(settings::logical_point_shape) },
        RecordCase {
            "EasyModeSettlement", settings::describe_settlement, read_by(settings::settlement_shape) },
        RecordCase { "EasyModeSettlement", settings::describe_settlement,
            written_by([] { return settings::settlement_to_json({}); }) },
        RecordCase { "EasyModeControllerSnapshot", windows::describe_controller_snapshot,
            written_by([] { return windows::controller_snapshot_to_json({}); }) }),
    [](auto const& info) { return info.param.name + std::to_string(info.index); });

} // namespace
} // namespace palvo
