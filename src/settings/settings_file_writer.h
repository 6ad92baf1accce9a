#pragma once

#include "base/error.h"
#include "settings/settings_file.h"

#include <string>

namespace palvo::settings {

// The text of "settings.yaml": all seven keys in their fixed order, settlements by
// key bytes, "[]" and "{}" for empty collections, "null" for no edge, and each
// text quoted only where it would otherwise read as another value or needs it.
// Fails with the writer's message (a text that is not valid UTF-8).
Expected<std::string> serialize_settings_file(SettingsFile const&);

} // namespace palvo::settings
