#include "settings/easy_mode_opacity.h"
#include "settings/settings.h"
#include "settings/settings_json.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace palvo::settings {
namespace {

nlohmann::json page_defaults()
{
    return nlohmann::json::parse(palvo::testing::read_file(PALVO_PAGE_SETTINGS_DEFAULTS));
}

// The pages show their defaults until get_settings answers, and clamp the opacity before
// sending it: both must be what the back end would answer and keep.
TEST(PageSettingsDefaults, AreTheSettingsTheBackEndStartsFrom)
{
    auto const back_end = nlohmann::json::parse(settings_to_json(Settings {}).dump());
    EXPECT_EQ(page_defaults().at("settings"), back_end);
}

TEST(PageSettingsDefaults, BoundTheOpacityAsTheBackEndClampsIt)
{
    auto const bounds = page_defaults().at("easyModeOpacity");
    EXPECT_EQ(bounds.at("min").get<int>(), static_cast<int>(min_easy_mode_opacity));
    EXPECT_EQ(bounds.at("max").get<int>(), static_cast<int>(max_easy_mode_opacity));
}

} // namespace
} // namespace palvo::settings
