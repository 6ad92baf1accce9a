#pragma once

#include "base/error.h"
#include "settings/settings.h"
#include "settings/settings_error.h"

#include <cstdint>

namespace palvo::shell {
class App;
}

namespace palvo::settings {

class SettingsService;

// The current preferences, or the settings error (the defaults when no file exists).
Expected<Settings, SettingsError> load_settings_file(SettingsService&);

// Loads, applies the present fields (opacity clamped), rewrites the whole file and
// returns the new preferences as saved.
Expected<Settings, SettingsError> update_settings_file(SettingsService&, SettingsUpdate);

// UI thread (the dispatcher runs these synchronously). A failure's text is the
// settings error's text.

// "get_settings": no event, no write.
Expected<Settings> get_settings(SettingsService&);

// "update_settings": the whole file rewritten, then "palvo/settings-changed" with
// the new preferences, then the answer.
Expected<Settings> update_settings(shell::App&, SettingsUpdate, SettingsService&);

// "set_easy_mode_opacity": an update of the opacity alone, stored clamped to
// 20..100; emits "palvo/settings-changed" like update_settings.
Expected<Settings> set_easy_mode_opacity(shell::App&, std::uint8_t opacity, SettingsService&);

} // namespace palvo::settings
