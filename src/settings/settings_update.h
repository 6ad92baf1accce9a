#pragma once

#include "settings/settings.h"

namespace palvo::settings {

// Replaces every field the update has present, whole, in the order project order,
// visibility mode, theme, locale, opacity (clamped to 20..100), recency,
// settlements. Nothing else is checked.
void apply_settings_update(Settings&, SettingsUpdate);

// The update that writes exactly the three easy-mode fields.
SettingsUpdate easy_mode_settings_update(EasyModeSettings);

// The three easy-mode fields of the preferences.
EasyModeSettings easy_mode_settings_of(Settings);

} // namespace palvo::settings
