#pragma once

#include <vector>

namespace palvo::shell {

// One row of a shape: the pixels left <= x < left + width on row y.
struct ShapeRow {
    int y { 0 };
    int left { 0 };
    int width { 0 };
    bool operator==(ShapeRow const&) const = default;
};

// The rows of a width x height rectangle whose corners are quarter ellipses of the radii
// (each held to half the rectangle's side): a row's run is inset at both ends by where the
// ellipse crosses the row's middle, rounded to the nearest pixel. A row the corners cut
// away entirely is left out; a radius of zero either way leaves the corners square.
std::vector<ShapeRow> rounded_rect_rows(int width, int height, double radius_x, double radius_y);

} // namespace palvo::shell
