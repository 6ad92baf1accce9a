#pragma once

#include "settings/easy_mode_settlement.h"

#include <optional>
#include <string>

namespace palvo::windows {

using settings::EasyModeEdge;
using settings::EasyModeSizeState;
using settings::EasyModeVisibilityMode;

// The easy-mode state reported to the pages; field order is the JSON key order.
struct EasyModeControllerSnapshot {
    std::optional<std::string> active_monitor_key;
    std::optional<EasyModeEdge> clipped_edge;
    EasyModeVisibilityMode configured_visibility_mode { EasyModeVisibilityMode::DesktopAttached };
    EasyModeVisibilityMode effective_visibility_mode { EasyModeVisibilityMode::DesktopAttached };
    bool is_desktop_attachment_fallback { false };
    std::optional<std::string> last_error;
    EasyModeSizeState size_state { EasyModeSizeState::Expanded };
    bool operator==(EasyModeControllerSnapshot const&) const = default;
};

} // namespace palvo::windows
