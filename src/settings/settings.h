#pragma once

#include "base/project_id.h"
#include "settings/easy_mode_settlement.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace palvo::settings {

enum class Theme {
    System,
    Light,
    Dark,
};

enum class Locale {
    En,
    ZhHans,
    ZhHant,
    Fr,
};

// The preferences; field order is the JSON key order. A plain value: copies are deep.
struct Settings {
    Locale locale { Locale::En };
    Theme theme { Theme::System };
    std::vector<ProjectId> project_order;
    std::uint8_t easy_mode_opacity { 100 }; // percent; the service keeps it within 20..100
    std::vector<std::string> easy_mode_monitor_recency; // most recently used first
    std::map<std::string, EasyModeSettlement> easy_mode_monitor_settlements; // ordered by key bytes
    EasyModeVisibilityMode easy_mode_visibility_mode { EasyModeVisibilityMode::DesktopAttached };
    bool operator==(Settings const&) const = default;
};

// A partial change: an empty optional leaves that preference as stored.
struct SettingsUpdate {
    std::optional<Locale> locale;
    std::optional<Theme> theme;
    std::optional<std::vector<ProjectId>> project_order;
    std::optional<std::uint8_t> easy_mode_opacity; // any value; applied clamped to 20..100
    std::optional<std::vector<std::string>> easy_mode_monitor_recency;
    std::optional<std::map<std::string, EasyModeSettlement>> easy_mode_monitor_settlements;
    std::optional<EasyModeVisibilityMode> easy_mode_visibility_mode;
    bool operator==(SettingsUpdate const&) const = default;
};

// The part of the preferences the easy-mode commands read and write.
struct EasyModeSettings {
    std::vector<std::string> easy_mode_monitor_recency;
    std::map<std::string, EasyModeSettlement> easy_mode_monitor_settlements;
    EasyModeVisibilityMode easy_mode_visibility_mode { EasyModeVisibilityMode::DesktopAttached };
    bool operator==(EasyModeSettings const&) const = default;
};

} // namespace palvo::settings
