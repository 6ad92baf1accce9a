#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace palvo::windows {

// One current monitor as the easy-mode controller sees it: its key, the shell's
// name, and its work area in physical screen pixels.
struct MonitorDescription {
    std::string key;
    std::optional<std::string> name;
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    std::int32_t width { 0 }; // the shell's width, capped at the i32 maximum
    std::int32_t height { 0 };
    double scale { 1.0 }; // as the shell reports it; the geometry replaces an unusable one
    bool operator==(MonitorDescription const&) const = default;
};

} // namespace palvo::windows
