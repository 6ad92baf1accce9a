/*
 * Fixes the text of the application's event names in one place, so that the emitters and the
 * constants listed by event_constants() cannot drift apart.
 */
#pragma once

#include <string_view>

namespace palvo::events {

inline constexpr std::string_view tasks_changed_event = "palvo/tasks-changed";
inline constexpr std::string_view projects_changed_event = "palvo/projects-changed";
inline constexpr std::string_view settings_changed_event = "palvo/settings-changed";
inline constexpr std::string_view easy_mode_controller_snapshot_event = "palvo/easy-mode/controller-snapshot";
inline constexpr std::string_view navigate_to_my_day_event = "palvo/main-window/navigate-to-my-day";

} // namespace palvo::events
