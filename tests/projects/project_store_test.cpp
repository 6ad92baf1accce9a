// The project store fixture and the printers that make failures readable.
#include "project_store_test.h"

#include "projects/project_json.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace palvo::testing {

void ProjectStoreTest::write_settings(std::string const& content)
{
    // The file sits in a config folder that a fresh temporary folder does not have, so writing
    // first would fail; a folder that exists is left as it is.
    std::filesystem::create_directories(settings_file().parent_path());
    write_file(settings_file(), content);
}

std::vector<ProjectId> ProjectStoreTest::stored_order()
{
    auto loaded = m_settings.load();
    // EXPECT, because ASSERT needs a void function; a failed load is recorded and an empty order
    // returned, which a caller cannot tell from a stored empty one.
    EXPECT_TRUE(loaded.has_value()) << loaded.error().message();
    return loaded ? loaded->project_order : std::vector<ProjectId> {};
}

void ProjectStoreTest::store_order(std::vector<ProjectId> order)
{
    settings::SettingsUpdate update;
    update.project_order = std::move(order);
    auto updated = m_settings.update(std::move(update));
    // A failure here leaves this helper only; the calling test carries on unless it checks for it.
    ASSERT_TRUE(updated.has_value()) << updated.error().message();
}

std::string ProjectStoreTest::malformed_message() const
{
    return "settings error: failed to parse " + settings_file().string() + ": " + malformed_cause;
}

ProjectId ProjectStoreTest::seed_project(
    std::string const& name, std::int64_t created_at, std::optional<std::int64_t> deleted_at)
{
    // The creation instant is bound twice, so a seeded project starts with updated_at equal to
    // created_at.
    auto inserted = pool().execute(
        db::Query { "INSERT INTO projects (name, created_at, updated_at, deleted_at) VALUES (?, ?, ?, ?)",
            { name, created_at, created_at, db::optional_value(deleted_at) } });
    EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
    return inserted ? inserted->last_insert_id : -1;
}

std::int64_t ProjectStoreTest::seed_task(
    std::vector<ProjectId> const& project_ids, bool completed, bool deleted)
{
    // A CASE without ELSE gives NULL, so completed = true with deleted = false stores 5 and NULL.
    auto inserted = pool().execute(db::Query { "INSERT INTO tasks (title, completed_at, deleted_at) VALUES "
                                               "('t', CASE WHEN ? THEN 5 END, CASE WHEN ? THEN 6 END)",
        { completed, deleted } });
    EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
    if (!inserted)
        return -1;
    // The task is inserted first because each link row needs its id; an empty list leaves a task
    // in no project.
    for (auto project_id : project_ids)
        exec(db::Query { "INSERT INTO task_projects (task_id, project_id) VALUES (?, ?)",
            { inserted->last_insert_id, project_id } });
    return inserted->last_insert_id;
}

std::int64_t ProjectStoreTest::memberships_of(ProjectId id)
{
    // Counts link rows alone, so memberships of completed or deleted tasks count too.
    return scalar(db::Query { "SELECT COUNT(*) FROM task_projects WHERE project_id = ?", { id } });
}

std::vector<std::string> ProjectStoreTest::emitted_names() const
{
    std::vector<std::string> names;
    for (auto const& event : app.emitted()) {
        EXPECT_EQ(event.payload_json, "null") << event.event;
        names.push_back(event.event);
    }
    return names;
}

} // namespace palvo::testing

namespace palvo::projects {

// Kept in the namespace of the type, where argument-dependent lookup lets GoogleTest find it.
std::ostream& operator<<(std::ostream& out, ProjectCommandError const& error)
{
    return out << project_error_code_text(error.code) << ": " << error.message;
}

void PrintTo(Project const& project, std::ostream* out)
{
    std::string text;
    (void)serialize_project(project, text); // it never fails; a failure would only print less
    *out << text;
}

} // namespace palvo::projects
