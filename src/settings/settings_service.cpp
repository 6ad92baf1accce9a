// The settings lock around the file's load and update, and the easy-mode view of both.
#include "settings/settings_service.h"

#include "base/try.h"
#include "settings/settings_update.h"

namespace palvo::settings {

// Members initialise in declaration order, so m_path copies the path before m_file takes it by
// move, and m_writes exists before m_file receives it.
SettingsService::SettingsService(std::filesystem::path file, WriteBytes write)
    : m_path(file)
    , m_file(SettingsFileAccess::Key {}, std::move(file), std::move(write), m_writes)
{ }

Expected<Settings, SettingsError> SettingsService::load()
{
    return with_locked_settings([](SettingsFileAccess& file) { return file.load(); });
}

Expected<Settings, SettingsError> SettingsService::update(SettingsUpdate update)
{
    // Capturing by reference is enough, as the body runs before this call returns; the update is
    // moved from once.
    return with_locked_settings([&](SettingsFileAccess& file) { return file.update(std::move(update)); });
}

Expected<EasyModeSettings> SettingsService::load_easy_mode_settings()
{
    return easy_mode_settings_of(TRY(load()));
}

Expected<void> SettingsService::save_easy_mode_settings(EasyModeSettings settings)
{
    // A failed update returns here, with its SettingsError converted to the plain Error.
    TRY(update(easy_mode_settings_update(std::move(settings))));
    return {};
}

} // namespace palvo::settings
