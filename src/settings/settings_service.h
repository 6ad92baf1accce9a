#pragma once

#include "base/error.h"
#include "base/locked.h"
#include "settings/settings.h"
#include "settings/settings_error.h"
#include "settings/settings_file_access.h"
#include "settings/settings_file_system.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace palvo::settings {

// Any thread; synchronises itself. The one way into "settings.yaml", registered
// as shared state at start-up. It keeps no copy of the preferences: each call
// holds the settings lock across its whole load, or its whole load-change-save.
// Nothing done under the lock waits for the database, the UI thread or an event.
class SettingsService {
public:
    // `write` writes the new file's bytes; tests pass one that fails.
    explicit SettingsService(std::filesystem::path file, WriteBytes write = write_all_bytes);

    std::filesystem::path const& file() const { return m_path; }

    // The count of successful writes of the file, read without the lock. A caller that
    // read it before some work of its own can tell, inside a later hold, whether
    // anyone has written the file meanwhile (SettingsFileAccess::write_count).
    std::uint64_t write_count() const { return m_writes.load(std::memory_order_relaxed); }

    Expected<Settings, SettingsError> load();
    Expected<Settings, SettingsError> update(SettingsUpdate);

    // The easy-mode part: the save writes only the recency list, the settlements
    // and the visibility mode, leaving the rest as the file holds it then.
    Expected<EasyModeSettings> load_easy_mode_settings();
    Expected<void> save_easy_mode_settings(EasyModeSettings);

    // Runs the body with the file under one hold of the lock, so that it can load,
    // decide and update with no other change in between; returns what it returns.
    // The body uses only the SettingsFileAccess& it is given (calling the service
    // again would deadlock) and never waits for the database, the UI or an event.
    template<typename F> decltype(auto) with_locked_settings(F&& body)
    {
        return m_file.with_lock(std::forward<F>(body));
    }

private:
    std::filesystem::path const m_path;
    std::atomic<std::uint64_t> m_writes { 0 }; // before m_file, which counts into it
    Locked<SettingsFileAccess> m_file;
};

} // namespace palvo::settings
