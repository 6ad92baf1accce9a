#pragma once

#include "settings/settings.h"
#include "settings/settings_error.h"
#include "settings/settings_file_system.h"

#include <expected>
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

    SettingsFileAccess(Key, std::filesystem::path file, shell::WriteBytes write);
    SettingsFileAccess(SettingsFileAccess const&) = delete;
    SettingsFileAccess& operator=(SettingsFileAccess const&) = delete;

    std::filesystem::path const& file() const { return m_file; }

    // The current preferences; the defaults when the file or its folder is missing,
    // or the file is blank. Creates nothing.
    std::expected<Settings, SettingsError> load() const;

    // Loads, applies the present fields and rewrites the whole file; returns what
    // was saved. A failed load writes nothing, so a malformed file stays as it is.
    std::expected<Settings, SettingsError> update(SettingsUpdate);

private:
    std::filesystem::path m_file;
    shell::WriteBytes m_write;
};

} // namespace palvo::settings
