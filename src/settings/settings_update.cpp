// How a partial change meets the stored preferences: present fields replace, absent ones stay.
#include "settings/settings_update.h"

#include "settings/easy_mode_opacity.h"

namespace palvo::settings {

namespace {

// An absent change leaves the stored value as it was. A present one is moved out, so the optional
// still holds a moved-from value afterwards, which suits apply_settings_update because it takes
// its update by value.
template<typename T> void replace_if_present(T& stored, std::optional<T>& change)
{
    if (change)
        stored = std::move(*change);
}

} // namespace

void apply_settings_update(Settings& settings, SettingsUpdate update)
{
    replace_if_present(settings.project_order, update.project_order);
    replace_if_present(settings.easy_mode_visibility_mode, update.easy_mode_visibility_mode);
    replace_if_present(settings.theme, update.theme);
    replace_if_present(settings.locale, update.locale);
    // Opacity bypasses the helper because it must pass through the clamp before it is stored: a
    // change to 5 is kept as 20.
    if (update.easy_mode_opacity)
        settings.easy_mode_opacity = clamp_easy_mode_opacity(*update.easy_mode_opacity);
    replace_if_present(settings.easy_mode_monitor_recency, update.easy_mode_monitor_recency);
    replace_if_present(settings.easy_mode_monitor_settlements, update.easy_mode_monitor_settlements);
}

SettingsUpdate easy_mode_settings_update(EasyModeSettings settings)
{
    // Project order, theme, locale and opacity stay absent here, so applying this update leaves
    // them alone.
    SettingsUpdate update;
    update.easy_mode_monitor_recency = std::move(settings.easy_mode_monitor_recency);
    update.easy_mode_monitor_settlements = std::move(settings.easy_mode_monitor_settlements);
    update.easy_mode_visibility_mode = settings.easy_mode_visibility_mode;
    return update;
}

EasyModeSettings easy_mode_settings_of(Settings settings)
{
    // The braces fill EasyModeSettings by position, so this order must follow its declaration.
    return {
        std::move(settings.easy_mode_monitor_recency),
        std::move(settings.easy_mode_monitor_settlements),
        settings.easy_mode_visibility_mode,
    };
}

} // namespace palvo::settings
