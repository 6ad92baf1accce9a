#include "config/app_configuration.h"
#include "config/default_icon.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using palvo::config::app_configuration;
using palvo::config::find_window_definition;

// The names other code finds the application by: its folders, its log file, the
// desktop entry and the package.
TEST(AppConfiguration, NamesTheApplicationAsItsFoldersAndPackageDo)
{
    auto identity = app_configuration().identity;
    EXPECT_EQ(identity.product_name, "Palvo");
    EXPECT_EQ(identity.executable_name, "palvo");
    EXPECT_EQ(identity.identifier, "ca.brenic.palvo");
    auto package = palvo::config::package_identity();
    EXPECT_EQ(package.name, identity.product_name);
    EXPECT_EQ(package.package_name, identity.executable_name);
    EXPECT_EQ(fmt::format("{}.{}.{}", package.version.major, package.version.minor, package.version.patch),
        identity.version);
}

// The labels and pages the windows code and the pages look for; the main window is
// built hidden at start, the easy-mode window only when asked for.
TEST(AppConfiguration, DefinesTheTwoWindowsByTheirLabelsAndPages)
{
    auto configuration = app_configuration();
    ASSERT_EQ(configuration.windows.size(), 2u);
    EXPECT_EQ(configuration.windows[0].label, "main");
    auto const* main = find_window_definition(configuration.windows, "main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title, "Palvo");
    EXPECT_EQ(main->url, "index.html");
    EXPECT_TRUE(main->create);
    EXPECT_FALSE(main->visible);
    auto const* easy = find_window_definition(configuration.windows, "easy-mode");
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(easy->title, "Palvo Easy");
    EXPECT_EQ(easy->url, "index.html?view=easy-mode");
    EXPECT_FALSE(easy->create);
    EXPECT_FALSE(easy->visible);
    EXPECT_EQ(find_window_definition(configuration.windows, "other"), nullptr);
}

TEST(DefaultIcon, IsThirtyTwoSquareRgbaWithTransparentCorners)
{
    auto const& pixels = palvo::config::default_icon_rgba();
    EXPECT_EQ(pixels.size(), 4096u);
    EXPECT_EQ(pixels[3], 0) << "top-left corner is transparent";
    auto centre = (16 * 32 + 4) * 4;
    EXPECT_EQ(pixels[centre + 3], 255);
}

} // namespace
