// Settings in memory to the file's record and back; the opacity is clamped on both ways.
#include "settings/settings_file.h"

#include "settings/easy_mode_opacity.h"

namespace palvo::settings {

namespace {

// The two records hold the same fields in the same order.
template<typename To, typename From> To with_clamped_opacity(From from)
{
    return {
        from.locale,
        from.theme,
        std::move(from.project_order),
        clamp_easy_mode_opacity(from.easy_mode_opacity),
        std::move(from.easy_mode_monitor_recency),
        std::move(from.easy_mode_monitor_settlements),
        from.easy_mode_visibility_mode,
    };
}

} // namespace

SettingsFile settings_to_file(Settings settings)
{
    return with_clamped_opacity<SettingsFile>(std::move(settings));
}

Settings settings_from_file(SettingsFile file)
{
    return with_clamped_opacity<Settings>(std::move(file));
}

} // namespace palvo::settings
