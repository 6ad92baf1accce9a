#include "config/app_configuration.h"
#include "config/default_icon.h"

#include <gtest/gtest.h>

namespace {

using palvo::config::app_configuration;
using palvo::config::find_window_definition;

TEST(AppConfiguration, NamesTheApplication)
{
    auto configuration = app_configuration();
    EXPECT_EQ(configuration.identity.product_name, "Palvo");
    EXPECT_EQ(configuration.identity.executable_name, "palvo");
    EXPECT_EQ(configuration.identity.version, "0.3.2");
    EXPECT_EQ(configuration.identity.identifier, "ca.brenic.palvo");
    auto package = palvo::config::package_identity();
    EXPECT_EQ(package.name, "Palvo");
    EXPECT_EQ(package.version, (palvo::config::SemanticVersion { 0, 3, 2 }));
    EXPECT_EQ(package.description, "Palvo desktop app");
    EXPECT_EQ(package.package_name, "palvo");
}

TEST(AppConfiguration, DefinesAHiddenMainWindowCreatedAtStart)
{
    auto configuration = app_configuration();
    ASSERT_EQ(configuration.windows.size(), 2u);
    EXPECT_EQ(configuration.windows[0].label, "main");
    auto const* main = find_window_definition(configuration.windows, "main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title, "Palvo");
    EXPECT_EQ(main->url, "index.html");
    EXPECT_EQ(main->width, 800u);
    EXPECT_EQ(main->height, 600u);
    EXPECT_TRUE(main->create);
    EXPECT_FALSE(main->visible);
    EXPECT_TRUE(
        main->decorations && main->resizable && main->maximizable && main->minimizable && main->shadow);
    EXPECT_FALSE(main->transparent || main->skip_taskbar || main->always_on_top || main->fullscreen);
}

TEST(AppConfiguration, DefinesAFramelessFixedEasyModeWindowBuiltLater)
{
    auto configuration = app_configuration();
    auto const* easy = find_window_definition(configuration.windows, "easy-mode");
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(easy->title, "Palvo Easy");
    EXPECT_EQ(easy->url, "index.html?view=easy-mode");
    EXPECT_EQ(easy->width, 360u);
    EXPECT_EQ(easy->height, 640u);
    EXPECT_FALSE(easy->create);
    EXPECT_FALSE(easy->visible);
    EXPECT_FALSE(
        easy->decorations || easy->resizable || easy->maximizable || easy->minimizable || easy->shadow);
    EXPECT_TRUE(easy->transparent && easy->skip_taskbar && easy->closable && easy->focus);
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
