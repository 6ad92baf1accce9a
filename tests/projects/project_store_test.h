#pragma once

#include "projects/project.h"
#include "settings/settings_service.h"
#include "shell/fake/fake_app.h"
#include "support/database_test.h"
#include "support/temp_dir.h"
#include "support/test_identity.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace palvo::testing {

inline std::string const projects_changed = "palvo/projects-changed";
inline std::string const tasks_changed = "palvo/tasks-changed";

// The malformed settings file of the failure tests, and what its parse error says
// after "failed to parse {path}: ".
inline std::string const malformed_settings = "theme: Dark\nproject_order: [1]\n";
inline std::string const malformed_cause
    = "unknown variant `Dark`, expected one of `system`, `light`, `dark` at line 1 column 8";

// The real pool and migrations, a real settings service on a file in a fresh folder
// (not made until the first write), and an application handle that records events.
class ProjectStoreTest : public DatabaseTest {
protected:
    std::filesystem::path settings_file() const { return m_settings_folder / "config" / "settings.yaml"; }
    settings::SettingsService& settings() { return m_settings; }

    // Writes the settings file by hand, as a user would.
    void write_settings(std::string const& content);
    // The stored order as the service loads it; fails the test when it cannot.
    std::vector<ProjectId> stored_order();
    void store_order(std::vector<ProjectId> order);
    // "settings error: failed to parse {path}: " and the malformed file's cause.
    std::string malformed_message() const;

    // A project row seeded by SQL: creation instant given, so no test sleeps.
    ProjectId seed_project(std::string const& name, std::int64_t created_at,
        std::optional<std::int64_t> deleted_at = std::nullopt);
    // A task row seeded by SQL with its memberships.
    std::int64_t seed_task(
        std::vector<ProjectId> const& project_ids, bool completed = false, bool deleted = false);
    std::int64_t memberships_of(ProjectId id);

    // The events emitted so far, by name, in order; every payload must be null.
    std::vector<std::string> emitted_names() const;

    TempDir m_settings_folder;
    settings::SettingsService m_settings { settings_file() };
    shell::fake::FakeApp app { test_identity(), {} };
};

} // namespace palvo::testing

namespace palvo::projects {
std::ostream& operator<<(std::ostream&, ProjectCommandError const&);
void PrintTo(Project const&, std::ostream*);
} // namespace palvo::projects
