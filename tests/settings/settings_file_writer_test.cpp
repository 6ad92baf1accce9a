/*
 * Checks that settings become one fixed YAML text and that this text reads back as the same
 * settings. A Settings goes first through settings_to_file, which clamps the opacity, and then
 * through serialize_settings_file, which can refuse a text. Whole files are compared where key
 * order and defaults matter, a single sequence entry where only the quoting matters. The round
 * trips put one difficult text in as a sequence entry, a mapping key and a value, then compare the
 * settings after reading, so they hold whichever quoting style the writer picks.
 */
#include "settings/settings_file.h"
#include "settings/settings_file_reader.h"
#include "settings/settings_file_writer.h"

#include "settings_printers.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

// Records name only the fields a case sets; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace palvo::settings {
namespace {

// Runs both steps of writing. A refusal is recorded as a failure of the calling test, but the call
// still returns, with an empty string, so a test that expects a refusal has to call
// serialize_settings_file itself.
std::string written(Settings const& settings)
{
    auto text = serialize_settings_file(settings_to_file(settings));
    EXPECT_TRUE(text.has_value()) << text.error().message;
    return text.value_or("");
}

// Empty collections still get their key, in the flow forms `[]` and `{}`, so that a file lists
// every setting even when nothing was changed.
TEST(SettingsFileWriting, WritesTheDefaultsWithEveryKey)
{
    EXPECT_EQ(written(Settings {}),
        "locale: en\n"
        "theme: system\n"
        "project_order: []\n"
        "easy_mode_opacity: 100\n"
        "easy_mode_monitor_recency: []\n"
        "easy_mode_monitor_settlements: {}\n"
        "easy_mode_visibility_mode: desktop-attached\n");
}

// The settlements go in as monitor-b, monitor-a, Monitor-c and come out as Monitor-c, monitor-a,
// monitor-b: comparing bytes puts the capital M (0x4D) before the small m (0x6D). A comparison
// that ignored case would put Monitor-c last.
TEST(SettingsFileWriting, WritesEveryFieldInItsOrderAndSettlementsByKeyBytes)
{
    Settings settings;
    settings.locale = Locale::ZhHans;
    settings.theme = Theme::Dark;
    // The last id is the largest signed 64-bit integer, so a detour through a narrower integer or
    // a floating-point number would change its digits.
    settings.project_order = { 7, -2, 9223372036854775807 };
    settings.easy_mode_opacity = 42;
    // The second name consists of digits only and has to come out as '123'; without the quotes
    // YAML would read an integer.
    settings.easy_mode_monitor_recency = { "monitor-b", "123" };
    // The map key and the monitor key inside the record are written independently: Monitor-c keeps
    // its key although its inner one is empty and becomes ''. A missing edge is written as null
    // rather than left out.
    settings.easy_mode_monitor_settlements = {
        { "monitor-b", { EasyModeEdge::Right, { -12, 40 }, "monitor-b", EasyModeSizeState::Collapsed } },
        { "monitor-a", { std::nullopt, { 0, 7 }, "monitor-a", EasyModeSizeState::Expanded } },
        { "Monitor-c", { EasyModeEdge::Bottom, { 3, -3 }, "", EasyModeSizeState::Expanded } },
    };
    settings.easy_mode_visibility_mode = EasyModeVisibilityMode::StuckToTop;

    EXPECT_EQ(written(settings),
        "locale: zh-Hans\n"
        "theme: dark\n"
        "project_order:\n"
        "- 7\n"
        "- -2\n"
        "- 9223372036854775807\n"
        "easy_mode_opacity: 42\n"
        "easy_mode_monitor_recency:\n"
        "- monitor-b\n"
        "- '123'\n"
        "easy_mode_monitor_settlements:\n"
        "  Monitor-c:\n"
        "    clipped_edge: bottom\n"
        "    logical_position:\n"
        "      x: 3\n"
        "      y: -3\n"
        "    monitor_key: ''\n"
        "    size_state: expanded\n"
        "  monitor-a:\n"
        "    clipped_edge: null\n"
        "    logical_position:\n"
        "      x: 0\n"
        "      y: 7\n"
        "    monitor_key: monitor-a\n"
        "    size_state: expanded\n"
        "  monitor-b:\n"
        "    clipped_edge: right\n"
        "    logical_position:\n"
        "      x: -12\n"
        "      y: 40\n"
        "    monitor_key: monitor-b\n"
        "    size_state: collapsed\n"
        "easy_mode_visibility_mode: stuck-to-top\n");
}

// The range is 20 to 100. Each bound is tried with its nearest outside neighbour (19 and 101) and
// with a far value (0 and 255). The result of settings_to_file is checked directly, which shows
// that the clamp happens before any text is made.
TEST(SettingsFileWriting, ClampsTheOpacityOnTheWayOut)
{
    EXPECT_EQ(settings_to_file(Settings { .easy_mode_opacity = 0 }).easy_mode_opacity, 20);
    EXPECT_EQ(settings_to_file(Settings { .easy_mode_opacity = 19 }).easy_mode_opacity, 20);
    EXPECT_EQ(settings_to_file(Settings { .easy_mode_opacity = 101 }).easy_mode_opacity, 100);
    EXPECT_EQ(settings_to_file(Settings { .easy_mode_opacity = 255 }).easy_mode_opacity, 100);
}

// The byte 0xFF cannot occur anywhere in UTF-8. The writer has to report it as an error instead of
// replacing or dropping it, since either would silently change a monitor's name.
TEST(SettingsFileWriting, RefusesATextThatIsNotUtf8)
{
    Settings settings;
    settings.easy_mode_monitor_recency = { "bad \xFF byte" };
    auto text = serialize_settings_file(settings_to_file(settings));
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().message, "a text to write is not valid UTF-8");
}

// How a text is written where it stands alone in a sequence entry.
struct QuotingCase : palvo::testing::NamedCase<QuotingCase> {
    std::string text;
    // The expected characters after the `- `, with any quotes and escapes included.
    std::string entry;
};

class TextQuoting : public ::testing::TestWithParam<QuotingCase> { };

// The search covers the key line before the entry and the line break after it, so the entry must
// be the first one and must be complete. Without the final line break, an expected `12:60` would
// also match a line that goes on after it.
TEST_P(TextQuoting, QuotesOnlyWhereTheTextNeedsIt)
{
    Settings settings;
    settings.easy_mode_monitor_recency = { GetParam().text };
    auto text = written(settings);
    EXPECT_NE(text.find("easy_mode_monitor_recency:\n- " + GetParam().entry + "\n"), std::string::npos)
        << text;
}

// Three styles are expected. Plain is used where the text reads back as itself; single quotes
// where it would read as another type or as syntax, such as `123` or `#x`; double quotes for a
// leading blank and for control characters that need an escape. The near misses guard against
// quoting too much: `12:60` stays plain because 60 is no digit in base 60. The Nul case passes its
// length, 3, because the literal alone would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(Settings, TextQuoting,
    ::testing::Values(QuotingCase { "Plain", "DP-1 Dell U2720Q", "DP-1 Dell U2720Q" },
        QuotingCase { "Empty", "", "''" }, QuotingCase { "NullWord", "null", "'null'" },
        QuotingCase { "Tilde", "~", "'~'" }, QuotingCase { "Integer", "123", "'123'" },
        QuotingCase { "Hexadecimal", "0x1F", "'0x1F'" }, QuotingCase { "Exponent", "1e3", "'1e3'" },
        QuotingCase { "Boolean", "true", "'true'" }, QuotingCase { "OldBoolean", "yes", "'yes'" },
        QuotingCase { "Infinity", "-.inf", "'-.inf'" }, QuotingCase { "ColonSpace", "a: b", "'a: b'" },
        QuotingCase { "Hash", "#x", "'#x'" }, QuotingCase { "Dash", "- x", "'- x'" },
        QuotingCase { "LeadingBlank", " x", "\" x\"" }, QuotingCase { "NewLine", "a\nb", "\"a\\nb\"" },
        QuotingCase { "Tab", "a\tb", "\"a\\tb\"" },
        QuotingCase { "Nul", std::string("a\0b", 3), "\"a\\0b\"" },
        QuotingCase { "NonAscii", "écran 東京", "écran 東京" }, QuotingCase { "SingleQuote", "it's", "it's" },
        QuotingCase { "Backslash", "a\\b", "a\\b" },
        // What a YAML 1.1 reader takes as a date, a time, a number in base 60, its
        // "value" type or a merge key.
        QuotingCase { "Date", "2026-12-16", "'2026-12-16'" },
        QuotingCase { "DateShortParts", "2026-1-6 10:00:00", "'2026-1-6 10:00:00'" },
        QuotingCase { "Timestamp", "2026-12-16T10:30:00.5Z", "'2026-12-16T10:30:00.5Z'" },
        QuotingCase { "Sexagesimal", "12:30", "'12:30'" },
        QuotingCase { "SexagesimalSigned", "-190:20:30", "'-190:20:30'" },
        QuotingCase { "SexagesimalFraction", "20:30.15", "'20:30.15'" },
        QuotingCase { "ValueIndicator", "=", "'='" }, QuotingCase { "MergeKey", "<<", "'<<'" },
        QuotingCase { "NotADate", "2026-12-16x", "2026-12-16x" },
        QuotingCase { "NotSexagesimal", "12:60", "12:60" }, QuotingCase { "Equation", "a=b", "a=b" }),
    palvo::testing::case_name);

// Writes the text everywhere a text goes and reads the file back.
void expect_round_trip(std::string const& text)
{
    Settings settings;
    // The second entry shows whether the text ran on into the lines that follow it, as a badly
    // closed quote would.
    settings.easy_mode_monitor_recency = { text, "after" };
    // Here the text is both a mapping key and a value, positions where a colon or a question mark
    // matters more than in a sequence entry.
    settings.easy_mode_monitor_settlements = {
        { text, { EasyModeEdge::Left, { -1, 1 }, text, EasyModeSizeState::Collapsed } },
        { "other", { std::nullopt, { 0, 0 }, "other", EasyModeSizeState::Expanded } },
    };
    auto file = written(settings);
    auto read = deserialize_settings_file(file);
    ASSERT_TRUE(read.has_value()) << read.error().message << "\n" << file;
    // The comparison can be exact because the opacity keeps its default of 100, which the clamp
    // leaves alone.
    EXPECT_EQ(*read, settings) << file;
}

struct RoundTripCase : palvo::testing::NamedCase<RoundTripCase> {
    std::string text;
};

class TextRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(TextRoundTrip, ReadsBackAsTheSameText)
{
    expect_round_trip(GetParam().text);
}

// These cases fix only the meaning, not the style. The literals with a "b" after a hexadecimal
// escape are split because b is itself a hexadecimal digit and would become part of the escape.
INSTANTIATE_TEST_SUITE_P(Settings, TextRoundTrip,
    ::testing::Values(RoundTripCase { "Empty", "" }, RoundTripCase { "NullWord", "null" },
        RoundTripCase { "NullCapital", "Null" }, RoundTripCase { "Tilde", "~" },
        RoundTripCase { "Integer", "123" }, RoundTripCase { "Date", "2026-12-16" },
        RoundTripCase { "Sexagesimal", "12:30" }, RoundTripCase { "MergeKey", "<<" },
        RoundTripCase { "Negative", "-5" }, RoundTripCase { "Octal", "0o17" },
        RoundTripCase { "Boolean", "true" }, RoundTripCase { "Yes", "yes" },
        RoundTripCase { "Exponent", "1e3" }, RoundTripCase { "NotANumber", ".nan" },
        RoundTripCase { "ColonSpace", "a: b" }, RoundTripCase { "Hash", "#x" },
        RoundTripCase { "SpaceHash", "a #x" }, RoundTripCase { "Dash", "- x" },
        RoundTripCase { "DashAlone", "-" }, RoundTripCase { "DocumentStart", "---" },
        RoundTripCase { "DocumentEnd", "..." }, RoundTripCase { "Question", "? x" },
        RoundTripCase { "FlowIndicators", "[a, {b}]" }, RoundTripCase { "Anchor", "&a" },
        RoundTripCase { "Alias", "*a" }, RoundTripCase { "Tag", "!x" }, RoundTripCase { "Percent", "%YAML" },
        RoundTripCase { "Backtick", "`x" }, RoundTripCase { "At", "@x" }, RoundTripCase { "Pipe", "|" },
        RoundTripCase { "Greater", "> x" }, RoundTripCase { "Blanks", "   " },
        RoundTripCase { "LeadingBlank", " x" }, RoundTripCase { "TrailingBlank", "x " },
        RoundTripCase { "NewLines", "a\nb\n" }, RoundTripCase { "OnlyNewLine", "\n" },
        RoundTripCase { "CarriageReturn", "a\r\nb" }, RoundTripCase { "Tabs", "\ta\t" },
        RoundTripCase { "Nul", std::string("\0", 1) }, RoundTripCase { "Controls", "\x01\x1B\x7F" },
        RoundTripCase { "NextLine",
            "a\xC2\x85"
            "b" },
        RoundTripCase { "LineSeparator",
            "a\xE2\x80\xA8"
            "b" },
        RoundTripCase { "ByteOrderMark",
            "\xEF\xBB\xBF"
            "x" },
        RoundTripCase { "NoBreakSpace",
            "\xC2\xA0"
            "x\xC2\xA0" },
        RoundTripCase { "NonAscii", "écran 東京" }, RoundTripCase { "Emoji", "\xF0\x9F\x98\x80" },
        RoundTripCase { "Quotes", "'\"'\"" }, RoundTripCase { "Backslashes", "\\\\n\\" },
        RoundTripCase { "Long", std::string(2000, 'm') },
        RoundTripCase { "LongWithSpaces",
            [] {
                // Makes 400 times five characters plus "end", 2003 in all, with a blank after
                // every word where a writer that wraps long lines could break. The last word keeps
                // a trailing blank from being tested here as well.
                std::string text;
                for (int i = 0; i < 400; ++i)
                    text += "word ";
                return text + "end";
            }() }),
    palvo::testing::case_name);

// Texts assembled from the pieces that YAML treats specially, so that their
// combinations (a blank before a hash, a colon at the end...) are covered too.
TEST(TextRoundTrip, ReadsBackGeneratedTextsAsThemselves)
{
    // The zero byte needs its explicit length; built from the bare literal, the piece would be
    // empty.
    std::vector<std::string> const pieces { "a", " ", "  ", ":", ": ", "#", " #", "-", "- ", "?", ",", "[",
        "]", "{", "}", "'", "\"", "\\", "\n", "\r", "\t", std::string("\0", 1), "~", "null", "1", "0x", ".5",
        "e3", "é", "東", "\xF0\x9F\x98\x80", "\xC2\x85", "&", "*", "!", "|", ">", "%", "@", "`", "---",
        "..." };
    // A fixed seed repeats the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 random { 20240501 };
    std::uniform_int_distribution<std::size_t> pick { 0, pieces.size() - 1 };
    // At least one piece is drawn, so the empty text does not turn up here; it has its own named
    // case.
    std::uniform_int_distribution<int> count { 1, 6 };
    for (int i = 0; i < 1500; ++i) {
        std::string text;
        for (int n = count(random); n > 0; --n)
            text += pieces[pick(random)];
        // Prints the text with its control characters escaped, which the bare text in a failure
        // message would not show.
        SCOPED_TRACE(::testing::PrintToString(text));
        expect_round_trip(text);
        // A fatal assertion inside expect_round_trip leaves only that function, so the loop has to
        // look for the failure itself. Stopping at the first one avoids a flood of similar
        // reports.
        if (::testing::Test::HasFailure())
            return;
    }
}

// The input has a comment, an unusual key order, missing keys and an opacity below the range.
// Reading accepts all of it; writing loses the comment, restores the order, fills in the defaults
// and gives 20 for the 0.
TEST(SettingsFileWriting, WritesWhatItReadsInItsOwnForm)
{
    auto read = deserialize_settings_file("# mine\neasy_mode_visibility_mode: stuck-to-top\ntheme: dark\n"
                                          "easy_mode_opacity: 0\n");
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(written(*read),
        "locale: en\n"
        "theme: dark\n"
        "project_order: []\n"
        "easy_mode_opacity: 20\n"
        "easy_mode_monitor_recency: []\n"
        "easy_mode_monitor_settlements: {}\n"
        "easy_mode_visibility_mode: stuck-to-top\n");
}

} // namespace
} // namespace palvo::settings
