/*
 * Runs the settings commands against a settings service on a temporary file and a fake application
 * that records events. A successful change goes through three steps that the tests pin down: the
 * file is written, one change event goes out, and the stored settings are returned. The fixture
 * makes that order visible by counting the recorded events at the moment of writing. When the file
 * cannot be read, the commands answer with the error's text, emit nothing and leave the file
 * alone, while the two file operations return the settings error with its kind, path and cause.
 */
#include "settings/settings_commands.h"

#include "settings/settings_service.h"
#include "settings_printers.h"
#include "shell/fake/fake_app.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Records name only the fields a case sets; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace palvo::settings {
namespace {

using palvo::testing::read_file;
using palvo::testing::TempDir;
using palvo::testing::write_file;

class SettingsCommandsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return m_dir / "settings.yaml"; }

    std::vector<std::string> event_names() const
    {
        std::vector<std::string> names;
        for (auto const& event : m_app.emitted())
            names.push_back(event.event);
        return names;
    }

    // Members are built in this order: m_service comes last because its initialiser calls file(),
    // which reads m_dir, and its hook uses m_app and m_events_when_written.
    TempDir m_dir;
    shell::fake::FakeApp m_app { { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" }, {} };
    // Writes the file as the service does, noting the events already out at that moment.
    std::optional<std::size_t> m_events_when_written;
    SettingsService m_service { file(), [this](int fd, std::string_view bytes) {
                                   // With no write the count stays empty. The bytes are then
                                   // handed on to write_all_bytes, so the file gets its real
                                   // content.
                                   m_events_when_written = m_app.emitted().size();
                                   return write_all_bytes(fd, bytes);
                               } };
};

TEST_F(SettingsCommandsTest, GetSettingsReadsWithoutWritingOrEmitting)
{
    auto settings = get_settings(m_service);
    ASSERT_TRUE(settings.has_value()) << settings.error().message;
    EXPECT_EQ(*settings, Settings {});
    EXPECT_TRUE(m_app.emitted().empty());
    EXPECT_FALSE(std::filesystem::exists(file()));

    // Written behind the service's back after a first read that gave defaults: the second read
    // must see it, so the first result may not be kept.
    write_file(file(), "theme: light\n");
    EXPECT_EQ(get_settings(m_service).value().theme, Theme::Light);
    EXPECT_EQ(read_file(file()), "theme: light\n");
}

TEST_F(SettingsCommandsTest, UpdateSettingsStoresThenEmitsThenAnswers)
{
    SettingsUpdate update;
    update.theme = Theme::Dark;
    update.project_order = std::vector<ProjectId> { 3, 1 };
    auto settings = update_settings(m_app, update, m_service);
    ASSERT_TRUE(settings.has_value()) << settings.error().message;
    EXPECT_EQ(settings->theme, Theme::Dark);
    EXPECT_EQ(settings->project_order, (std::vector<ProjectId> { 3, 1 }));

    // An empty optional would differ from 0, so this shows both that a write took place and that
    // it came before the event; emitting first would give 1.
    EXPECT_EQ(m_events_when_written, 0u);
    EXPECT_EQ(event_names(), std::vector<std::string> { "palvo/settings-changed" });
    EXPECT_EQ(m_app.emitted().front().payload_json,
        R"({"locale":"en","theme":"dark","projectOrder":[3,1],"easyModeOpacity":100,)"
        R"("easyModeMonitorRecency":[],"easyModeMonitorSettlements":{},)"
        R"("easyModeVisibilityMode":"desktop-attached"})");
    EXPECT_EQ(m_service.load().value(), *settings);
}

TEST_F(SettingsCommandsTest, UpdateSettingsWithNothingPresentRewritesAndEmitsTheSame)
{
    write_file(file(), "# hand-written\ntheme: dark\n");
    auto settings = update_settings(m_app, SettingsUpdate {}, m_service);
    ASSERT_TRUE(settings.has_value()) << settings.error().message;
    EXPECT_EQ(*settings, (Settings { .theme = Theme::Dark }));
    // The file is written anew from the loaded settings: the comment is lost, theme: dark stays,
    // and keys that were absent appear with their defaults.
    EXPECT_EQ(read_file(file()),
        "locale: en\ntheme: dark\nproject_order: []\neasy_mode_opacity: 100\neasy_mode_monitor_recency: []\n"
        "easy_mode_monitor_settlements: {}\neasy_mode_visibility_mode: desktop-attached\n");
    EXPECT_EQ(event_names(), std::vector<std::string> { "palvo/settings-changed" });
}

struct OpacityCase : palvo::testing::NamedCase<OpacityCase> {
    std::uint8_t requested;
    std::uint8_t stored;
};

class OpacityCommands : public SettingsCommandsTest, public ::testing::WithParamInterface<OpacityCase> { };

TEST_P(OpacityCommands, SetEasyModeOpacityStoresItClampedAndEmitsOnce)
{
    write_file(file(), "theme: dark\n");
    auto settings = set_easy_mode_opacity(m_app, GetParam().requested, m_service);
    ASSERT_TRUE(settings.has_value()) << settings.error().message;
    EXPECT_EQ(*settings, (Settings { .theme = Theme::Dark, .easy_mode_opacity = GetParam().stored }));
    // The newline ends the number, so a search for 20 cannot match 200. to_string widens the
    // uint8_t to an integer and gives digits, not a character.
    EXPECT_NE(read_file(file()).find("easy_mode_opacity: " + std::to_string(GetParam().stored) + "\n"),
        std::string::npos);
    ASSERT_EQ(event_names(), std::vector<std::string> { "palvo/settings-changed" });
    EXPECT_EQ(
        nlohmann::json::parse(m_app.emitted().front().payload_json).at("easyModeOpacity"), GetParam().stored);
}

TEST_P(OpacityCommands, UpdateSettingsClampsTheOpacityAlike)
{
    SettingsUpdate update;
    update.easy_mode_opacity = GetParam().requested;
    auto settings = update_settings(m_app, update, m_service);
    ASSERT_TRUE(settings.has_value()) << settings.error().message;
    EXPECT_EQ(settings->easy_mode_opacity, GetParam().stored);
    EXPECT_EQ(m_service.load().value().easy_mode_opacity, GetParam().stored);
}

// The range is 20 to 100: 5 rises to 20, 35 stays, 101 drops to 100. Zero and 255 are the ends of
// uint8_t.
INSTANTIATE_TEST_SUITE_P(Settings, OpacityCommands,
    ::testing::Values(OpacityCase { "Zero", 0, 20 }, OpacityCase { "Five", 5, 20 },
        OpacityCase { "Twenty", 20, 20 }, OpacityCase { "ThirtyFive", 35, 35 },
        OpacityCase { "Hundred", 100, 100 }, OpacityCase { "HundredAndOne", 101, 100 },
        OpacityCase { "Max", 255, 100 }),
    palvo::testing::case_name);

TEST_F(SettingsCommandsTest, AFailedChangeAnswersTheTextAndEmitsNothing)
{
    // Quotes make 50 a text, and the key, colon and space take 19 columns, which puts the fault at
    // column 20. Both kinds of change fail on the stored value, even when they set only the theme
    // or a valid opacity.
    write_file(file(), "easy_mode_opacity: \"50\"\n");
    auto expected = "failed to parse " + file().string()
        + ": invalid type: string \"50\", expected u8 at line 1 column 20";

    auto got = get_settings(m_service);
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error().message, expected);
    SettingsUpdate update;
    update.theme = Theme::Dark;
    auto updated = update_settings(m_app, update, m_service);
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error().message, expected);
    auto opacity = set_easy_mode_opacity(m_app, 50, m_service);
    ASSERT_FALSE(opacity.has_value());
    EXPECT_EQ(opacity.error().message, expected);

    EXPECT_TRUE(m_app.emitted().empty());
    EXPECT_EQ(read_file(file()), "easy_mode_opacity: \"50\"\n");
}

TEST_F(SettingsCommandsTest, FileOperationsGiveTheSettingsErrorItself)
{
    // A directory in the file's place makes reading fail without depending on permissions, which
    // root would bypass.
    std::filesystem::create_directory(file());
    auto loaded = load_settings_file(m_service);
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error().kind, SettingsErrorKind::Access);
    EXPECT_EQ(loaded.error().path, file());
    EXPECT_EQ(loaded.error().cause, "Is a directory (os error 21)");
    auto updated = update_settings_file(m_service, SettingsUpdate {});
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(
        updated.error().message(), "failed to access " + file().string() + ": Is a directory (os error 21)");
}

} // namespace
} // namespace palvo::settings
