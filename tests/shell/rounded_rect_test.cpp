/*
 * Checks the rows that rounded_rect_rows returns, each given as its y, left inset and width. The
 * parameterised cases compare whole lists, with square() supplying the uncut rectangle, and the
 * last test checks the symmetry of a larger shape. The expected insets come from measuring the
 * corner ellipse at a row's middle and rounding to the nearest pixel.
 */
#include "shell/rounded_rect.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using palvo::shell::ShapeRow;

// Every row of a width x height rectangle, whole.
std::vector<ShapeRow> square(int width, int height)
{
    std::vector<ShapeRow> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back({ y, 0, width });
    return rows;
}

struct RowsCase : palvo::testing::NamedCase<RowsCase> {
    int width;
    int height;
    double radius_x;
    double radius_y;
    std::vector<ShapeRow> expected;
};

class RoundedRectRows : public testing::TestWithParam<RowsCase> { };

TEST_P(RoundedRectRows, InsetsEachRowWhereTheCornersCrossItsMiddle)
{
    auto const& c = GetParam();
    EXPECT_EQ(palvo::shell::rounded_rect_rows(c.width, c.height, c.radius_x, c.radius_y), c.expected);
}

// 10 x 6 with radius 3: the top row's middle is 2.5 above the corners' centre, so the
// ellipse leaves 3 - 3 * sqrt(1 - (2.5 / 3)^2) = 1.34 at each end; the next row, 0.06.
std::vector<ShapeRow> const small_card { { 0, 1, 8 }, { 1, 0, 10 }, { 2, 0, 10 }, { 3, 0, 10 }, { 4, 0, 10 },
    { 5, 1, 8 } };

// In the case held to half, the radii become 5 and 3, so row 0 is inset by 5 - 5 * sqrt(1 - (2.5 /
// 3)^2) = 2.24, rounded to 2, which leaves a width of 10 - 2 * 2 = 6.
INSTANTIATE_TEST_SUITE_P(Shell, RoundedRectRows,
    testing::Values(RowsCase { "NoRadiusIsTheRectangle", 4, 3, 0, 0, square(4, 3) },
        RowsCase { "NoVerticalRadiusKeepsSquareCorners", 12, 4, 6, 0, square(12, 4) },
        RowsCase { "NoHorizontalRadiusKeepsSquareCorners", 12, 4, 0, 2, square(12, 4) },
        RowsCase { "CircularCornersCutTheOuterRowsAlike", 10, 6, 3, 3, small_card },
        RowsCase { "RadiiBeyondHalfAreHeldToHalf", 10, 6, 30, 30,
            { { 0, 2, 6 }, { 1, 1, 8 }, { 2, 0, 10 }, { 3, 0, 10 }, { 4, 1, 8 }, { 5, 2, 6 } } },
        RowsCase { "EllipticCornersCutByBothRadii", 8, 4, 4, 2,
            { { 0, 1, 6 }, { 1, 0, 8 }, { 2, 0, 8 }, { 3, 1, 6 } } },
        RowsCase { "ARowCutAwayEntirelyIsLeftOut", 2, 20, 1, 10,
            [] {
                // The end rows' middles are 9.5 from the centre: 1 - sqrt(1 - 0.95^2) = 0.69
                // rounds to 1 on both sides and leaves no width. The next row's 0.47 rounds to 0,
                // so it stays whole.
                auto rows = square(2, 20);
                rows.pop_back();
                rows.erase(rows.begin());
                return rows;
            }() },
        RowsCase { "OnePixel", 1, 1, 5, 5, { { 0, 0, 1 } } }, RowsCase { "Empty", 0, 0, 3, 3, {} }),
    palvo::testing::case_name);

TEST(RoundedRectRows, TheCardsCornersMirrorTopAndBottom)
{
    // The easy-mode card's shape: 22-pixel corners on a 200 x 120 window.
    auto rows = palvo::shell::rounded_rect_rows(200, 120, 22, 22);
    ASSERT_EQ(rows.size(), 120U);
    // 22 - sqrt(22^2 - 21.5^2) = 17.34 gives 17, and 200 - 2 * 17 = 166.
    EXPECT_EQ(rows.front(), (ShapeRow { 0, 17, 166 }));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        auto const& row = rows[y];
        auto const& mirror = rows[rows.size() - 1 - y];
        EXPECT_EQ(row.left, mirror.left) << "row " << y;
        EXPECT_EQ(row.left * 2 + row.width, 200) << "row " << y;
        if (y >= 22 && y < 98) {
            EXPECT_EQ(row.left, 0) << "row " << y;
        }
    }
}

} // namespace
