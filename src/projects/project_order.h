#pragma once

#include "projects/project.h"
#include "projects/project_error.h"

#include <cstdint>
#include <span>
#include <vector>

namespace palvo::settings {
class SettingsService;
}

// The user's order of the active projects, kept as `project_order` in the settings
// file. Any thread. Each read-modify-write below is one hold of the settings lock,
// so no other settings change falls between its read and its write; nothing under
// the lock waits for the database, the UI thread or an event.
namespace palvo::projects {

ProjectResult<std::vector<ProjectId>> read_project_order(settings::SettingsService& settings);

// Replaces the stored order whole, duplicates as given; rewrites the file even when
// the order is unchanged.
ProjectResult<void> write_project_order(
    settings::SettingsService& settings, std::span<ProjectId const> order);

// Adds the id at the end unless it is already there; rewrites the file either way.
ProjectResult<void> append_project_order(settings::SettingsService& settings, ProjectId id);

// Removes every occurrence of the id; rewrites the file, also when there was none.
ProjectResult<void> remove_from_project_order(settings::SettingsService& settings, ProjectId id);

// The active list's repair, in one hold: sorts the active projects by the stored order
// and, when the sorted ids differ from it, stores them. The write is skipped when the
// file was written since `writes_seen` (the service's write count read before the
// active projects were queried): that newer order was made after the snapshot, and a
// repair from the snapshot would undo it. The next list repairs instead.
ProjectResult<std::vector<Project>> sort_and_repair_project_order(
    settings::SettingsService& settings, std::vector<Project> active, std::uint64_t writes_seen);

} // namespace palvo::projects
