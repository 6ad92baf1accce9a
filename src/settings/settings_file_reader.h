#pragma once

#include "base/error.h"
#include "settings/settings.h"

#include <string_view>

namespace palvo::settings {

// The whole text of "settings.yaml" (known not to be blank) to the preferences,
// absent keys at their defaults and the opacity clamped to 20..100; or the
// reader's message, which ends with " at line L column C" of the fault.
Expected<Settings> deserialize_settings_file(std::string_view text);

} // namespace palvo::settings
