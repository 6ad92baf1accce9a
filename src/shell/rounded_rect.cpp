// The rounded-rectangle rule a shaped window is cut to, row by row: pure, so a table
// tests it; the GTK window turns the rows into its shape region.
#include "shell/rounded_rect.h"

#include <algorithm>
#include <cmath>

namespace palvo::shell {

std::vector<ShapeRow> rounded_rect_rows(int width, int height, double radius_x, double radius_y)
{
    double rx = std::min(radius_x, width / 2.0);
    double ry = std::min(radius_y, height / 2.0);
    std::vector<ShapeRow> rows;
    for (int y = 0; y < height; ++y) {
        double middle = y + 0.5;
        // How far the row's middle lies inside a corner's band, from the corner's centre.
        double dy = middle < ry ? ry - middle : (middle > height - ry ? middle - (height - ry) : 0);
        double inset = ry > 0 && dy > 0 ? rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry))) : 0;
        int left = static_cast<int>(std::lround(inset));
        int run = std::max(width - 2 * left, 0);
        if (run > 0)
            rows.push_back(ShapeRow { y, left, run });
    }
    return rows;
}

} // namespace palvo::shell
