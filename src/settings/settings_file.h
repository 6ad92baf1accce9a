#pragma once

#include "settings/settings.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace palvo::settings {

// One remembered placement as "settings.yaml" holds it: the same four fields, in
// the same order, as the record in memory (no edge is written null).
using SettingsFileEasyModeSettlement = EasyModeSettlement;

// The root mapping of "settings.yaml", its keys in written order, each absent key at
// the default of Settings. Unlike Settings, the opacity is the value as the file holds it
// (0..255), not yet clamped.
struct SettingsFile {
    Locale locale { Settings {}.locale };
    Theme theme { Settings {}.theme };
    std::vector<ProjectId> project_order;
    std::uint8_t easy_mode_opacity { Settings {}.easy_mode_opacity };
    std::vector<std::string> easy_mode_monitor_recency;
    std::map<std::string, SettingsFileEasyModeSettlement> easy_mode_monitor_settlements;
    EasyModeVisibilityMode easy_mode_visibility_mode { Settings {}.easy_mode_visibility_mode };
    bool operator==(SettingsFile const&) const = default;
};

// Both conversions clamp the opacity to 20..100.
SettingsFile settings_to_file(Settings);
Settings settings_from_file(SettingsFile);

} // namespace palvo::settings
