#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The easy-mode records the settings store: kept here, below the window code, so
// the settings layer can hold them without depending on windows.
namespace palvo::settings {

enum class EasyModeEdge {
    Left,
    Top,
    Right,
    Bottom,
};

enum class EasyModeSizeState {
    Expanded,
    Collapsed,
};

enum class EasyModeVisibilityMode {
    DesktopAttached,
    StuckToTop,
};

// Logical pixels from the top-left corner of a monitor's work area.
struct EasyModeLogicalPoint {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    bool operator==(EasyModeLogicalPoint const&) const = default;
};

// Physical screen pixels (a pointer, a window corner, or a difference of the two).
struct EasyModePhysicalPoint {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    bool operator==(EasyModePhysicalPoint const&) const = default;
};

// Where the easy-mode window rests on one monitor; field order is the key and array order.
struct EasyModeSettlement {
    std::optional<EasyModeEdge> clipped_edge;
    EasyModeLogicalPoint logical_position;
    std::string monitor_key;
    EasyModeSizeState size_state { EasyModeSizeState::Expanded };
    bool operator==(EasyModeSettlement const&) const = default;
};

} // namespace palvo::settings
