// The settings commands: read or change through the service, emit once the file
// holds the change, answer. A failure emits nothing.
#include "settings/settings_commands.h"

#include "base/try.h"
#include "settings/settings_changed_event.h"
#include "settings/settings_service.h"

namespace palvo::settings {

Expected<Settings, SettingsError> load_settings_file(SettingsService& service)
{
    return service.load();
}

Expected<Settings, SettingsError> update_settings_file(SettingsService& service, SettingsUpdate update)
{
    return service.update(std::move(update));
}

Expected<Settings> get_settings(SettingsService& service)
{
    return TRY(load_settings_file(service));
}

Expected<Settings> update_settings(shell::App& app, SettingsUpdate update, SettingsService& service)
{
    auto settings = TRY(update_settings_file(service, std::move(update)));
    emit_settings_changed(app, settings);
    return settings;
}

Expected<Settings> set_easy_mode_opacity(shell::App& app, std::uint8_t opacity, SettingsService& service)
{
    SettingsUpdate update;
    update.easy_mode_opacity = opacity;
    return update_settings(app, std::move(update), service);
}

} // namespace palvo::settings
