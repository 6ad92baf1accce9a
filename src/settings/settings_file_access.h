#pragma once

#include "base/error.h"
#include "settings/settings.h"
#include "settings/settings_error.h"
#include "settings/settings_file_system.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace palvo::settings {

class SettingsService;

// "settings.yaml" as one holder of the settings lock sees it. Only the service
// makes one, and lends it out only while it holds the lock.
class SettingsFileAccess {
public:
    class Key {
        friend class SettingsService;
        Key() = default;
    };

    // `writes` is the service's count of successful writes; this access adds to it.
    SettingsFileAccess(Key, std::filesystem::path file, WriteBytes write, std::atomic<std::uint64_t>& writes);
    SettingsFileAccess(SettingsFileAccess const&) = delete;
    SettingsFileAccess& operator=(SettingsFileAccess const&) = delete;

    std::filesystem::path const& file() const { return m_file; }

    // The current preferences; the defaults when the file or its folder is missing,
    // or the file is blank. Creates nothing.
    Expected<Settings, SettingsError> load() const;

    // Loads, applies the present fields and rewrites the whole file; returns what
    // was saved. A failed load writes nothing, so a malformed file stays as it is.
    Expected<Settings, SettingsError> update(SettingsUpdate);
    // The same over the settings this holder loaded earlier in the same hold, so that a
    // read-modify-write reads the file once.
    Expected<Settings, SettingsError> update(Settings loaded, SettingsUpdate);

    // How many updates have rewritten the file since the service was made. Under the
    // lock it cannot move, so a holder compares it with a count read earlier.
    std::uint64_t write_count() const { return m_writes.load(std::memory_order_relaxed); }

private:
    std::filesystem::path m_file;
    WriteBytes m_write;
    std::atomic<std::uint64_t>& m_writes;
};

} // namespace palvo::settings
