// The default window icon, drawn once: a rounded accent square with a white check.
#include "config/default_icon.h"

#include <algorithm>
#include <cmath>

namespace palvo::config {

namespace {

constexpr std::uint8_t accent_red = 0x27, accent_green = 0xa7, accent_blue = 0xa1;

// Coverage of a rounded square of the given radius, anti-aliased by distance.
double rounded_square_coverage(double x, double y, double size, double radius)
{
    // The nearest point of the inner square that the corner circles are centred on. With size 32
    // and radius 7, the pixel centre (0.5, 0.5) is about 9.19 from (7, 7), giving 0; (16, 0.5) is
    // 6.5 from (16, 7), giving 1.
    double cx = std::clamp(x, radius, size - radius);
    double cy = std::clamp(y, radius, size - radius);
    double distance = std::hypot(x - cx, y - cy);
    return std::clamp(radius - distance + 0.5, 0.0, 1.0);
}

// Projects the point onto the line and clamps t to stay between the ends. The ends must differ, or
// the division is by zero.
double distance_to_segment(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay;
    double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

std::array<std::uint8_t, default_icon_size * default_icon_size * 4> draw()
{
    std::array<std::uint8_t, default_icon_size * default_icon_size * 4> pixels {};
    double const size = default_icon_size;
    for (std::uint32_t row = 0; row < default_icon_size; ++row) {
        for (std::uint32_t column = 0; column < default_icon_size; ++column) {
            double x = column + 0.5, y = row + 0.5;
            double body = rounded_square_coverage(x, y, size, 7.0);
            // The nearer of two strokes that meet at (14, 22), so the joint has no seam.
            double check = std::min(
                distance_to_segment(x, y, 9, 17, 14, 22), distance_to_segment(x, y, 14, 22, 23, 11));
            // Full white up to 1.2 pixels from the stroke's centre line, fading to none at 2.2.
            double mark = std::clamp(2.2 - check, 0.0, 1.0);
            auto mix = [&](std::uint8_t base) {
                return static_cast<std::uint8_t>(std::lround(base + (255 - base) * mark));
            };
            auto* pixel = &pixels[(row * default_icon_size + column) * 4];
            pixel[0] = mix(accent_red);
            pixel[1] = mix(accent_green);
            pixel[2] = mix(accent_blue);
            // Coverage goes into alpha alone; the colours are not multiplied by it.
            pixel[3] = static_cast<std::uint8_t>(std::lround(255 * body));
        }
    }
    return pixels;
}

} // namespace

std::array<std::uint8_t, default_icon_size * default_icon_size * 4> const& default_icon_rgba()
{
    // Drawn on the first call; the language makes this initialisation thread-safe, and later calls
    // return the same array.
    static auto const pixels = draw();
    return pixels;
}

} // namespace palvo::config
