// The stored project order: its reads and writes through the settings service, each
// read-modify-write inside one hold of the settings lock.
#include "projects/project_order.h"

#include "base/try.h"
#include "projects/project_queries.h"
#include "settings/settings_service.h"

#include <algorithm>
#include <utility>

namespace palvo::projects {

namespace {

using settings::SettingsFileAccess;

// Inside a hold: only the access given, never the service itself.
ProjectResult<std::vector<ProjectId>> load_order(SettingsFileAccess& file)
{
    // A settings failure leaves here as a ProjectError, through that class's converting
    // constructor.
    return TRY(file.load()).project_order;
}

// Sets nothing but the order; the other fields of the update keep their defaults.
settings::SettingsUpdate order_update(std::vector<ProjectId> order)
{
    settings::SettingsUpdate update;
    update.project_order = std::move(order);
    return update;
}

ProjectResult<void> store_order(SettingsFileAccess& file, std::vector<ProjectId> order)
{
    TRY(file.update(order_update(std::move(order))));
    return {};
}

// The same over the settings loaded earlier in this hold: the file is read only once.
ProjectResult<void> store_order(
    SettingsFileAccess& file, settings::Settings loaded, std::vector<ProjectId> order)
{
    TRY(file.update(std::move(loaded), order_update(std::move(order))));
    return {};
}

// One hold: the stored order, changed by `change`, written back.
template<typename Change> ProjectResult<void> change_order(settings::SettingsService& settings, Change change)
{
    return settings.with_locked_settings([&](SettingsFileAccess& file) -> ProjectResult<void> {
        auto loaded = TRY(file.load());
        // A copy, because `loaded` itself is moved into store_order below, together with the
        // changed order.
        auto order = loaded.project_order;
        change(order);
        return store_order(file, std::move(loaded), std::move(order));
    });
}

} // namespace

ProjectResult<std::vector<ProjectId>> read_project_order(settings::SettingsService& settings)
{
    return settings.with_locked_settings(load_order);
}

ProjectResult<void> write_project_order(settings::SettingsService& settings, std::span<ProjectId const> order)
{
    // Nothing is loaded first: the new order replaces the old one whole and does not depend on it.
    return settings.with_locked_settings([&](SettingsFileAccess& file) {
        return store_order(file, std::vector<ProjectId>(order.begin(), order.end()));
    });
}

ProjectResult<void> append_project_order(settings::SettingsService& settings, ProjectId id)
{
    return change_order(settings, [id](std::vector<ProjectId>& order) {
        // With 3, 5 stored, adding 5 leaves 3, 5 and adding 7 gives 3, 5, 7.
        if (std::ranges::find(order, id) == order.end())
            order.push_back(id);
    });
}

ProjectResult<void> remove_from_project_order(settings::SettingsService& settings, ProjectId id)
{
    return change_order(settings, [id](std::vector<ProjectId>& order) { std::erase(order, id); });
}

ProjectResult<std::vector<Project>> sort_and_repair_project_order(
    settings::SettingsService& settings, std::vector<Project> active, std::uint64_t writes_seen)
{
    return settings.with_locked_settings(
        [&](SettingsFileAccess& file) -> ProjectResult<std::vector<Project>> {
            auto loaded = TRY(file.load());
            auto const& order = loaded.project_order;
            auto sorted = sort_projects_by_order(std::move(active), order);
            // The lengths count too, so an unknown, repeated or missing id makes the two differ.
            // With 2, 9, 1 stored and projects 1, 2, 3 active, the sorted ids are 2, 1, 3, and
            // those are what gets stored.
            bool same = std::ranges::equal(
                sorted, order, [](Project const& project, ProjectId id) { return project.id == id; });
            // The count is compared inside the hold, so no other settings write can fall between
            // this check and the store. When the repair is skipped, the caller still gets the
            // sorted list.
            if (!same && file.write_count() == writes_seen) {
                std::vector<ProjectId> repaired;
                repaired.reserve(sorted.size());
                for (auto const& project : sorted)
                    repaired.push_back(project.id);
                // `order` refers into `loaded` and must not be read after this move. A failed
                // store ends the call with its error, and the sorted list is not returned.
                TRY(store_order(file, std::move(loaded), std::move(repaired)));
            }
            return sorted;
        });
}

} // namespace palvo::projects
