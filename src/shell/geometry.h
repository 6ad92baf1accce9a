#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace palvo::shell {

struct PhysicalPosition {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    bool operator==(PhysicalPosition const&) const = default;
};

struct PhysicalSize {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    bool operator==(PhysicalSize const&) const = default;
};

struct PhysicalRect {
    PhysicalPosition position;
    PhysicalSize size;
    bool operator==(PhysicalRect const&) const = default;
};

// Whether the point lies in the rectangle: left <= x < right and top <= y < bottom.
constexpr bool contains(PhysicalRect const& rect, std::int64_t x, std::int64_t y)
{
    return rect.position.x <= x && x < rect.position.x + std::int64_t(rect.size.width) && rect.position.y <= y
        && y < rect.position.y + std::int64_t(rect.size.height);
}

// One connected monitor, in physical screen pixels.
struct Monitor {
    std::optional<std::string> name; // the output's name, when the system gives one
    PhysicalRect bounds;
    PhysicalRect work_area; // the monitor minus panels and docks
    double scale_factor { 1.0 };
    bool operator==(Monitor const&) const = default;
};

} // namespace palvo::shell
