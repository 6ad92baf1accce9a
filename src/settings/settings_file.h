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

// The root mapping of "settings.yaml", its keys in written order. Unlike Settings,
// the opacity is the value as the file holds it (0..255), not yet clamped.
struct SettingsFile {
    Locale locale { Locale::En };
    Theme theme { Theme::System };
    std::vector<ProjectId> project_order;
    std::uint8_t easy_mode_opacity { 100 };
    std::vector<std::string> easy_mode_monitor_recency;
    std::map<std::string, SettingsFileEasyModeSettlement> easy_mode_monitor_settlements;
    EasyModeVisibilityMode easy_mode_visibility_mode { EasyModeVisibilityMode::DesktopAttached };
    bool operator==(SettingsFile const&) const = default;
};

// Both conversions clamp the opacity to 20..100.
SettingsFile settings_to_file(Settings);
Settings settings_from_file(SettingsFile);

} // namespace palvo::settings
