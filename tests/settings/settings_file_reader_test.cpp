/*
 * Feeds YAML texts to deserialize_settings_file and compares the outcome with either a whole
 * Settings value or the exact text of the error. A single table drives a single test; the small
 * helpers above the table build expected settings, settlement texts and the repeated tails of
 * messages. The reader gets the text itself and no path, so its messages give only the fault and
 * its place. Places count lines and columns from 1, and many entries depend on the exact width of
 * what stands before the fault.
 */
#include "settings/settings_file_reader.h"

#include "settings_printers.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

// The table names only the fields a case changes; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace palvo::settings {
namespace {

using Outcome = std::variant<Settings, std::string>;

// The type of the third initialiser decides what an entry expects: a Settings value selects the
// first alternative of Outcome, a string literal or std::string the second. GoogleTest needs the
// suffixes that case_name yields to be unique within the table and made of letters, digits and
// underscores.
struct ReadCase : palvo::testing::NamedCase<ReadCase> {
    // A hex escape in these literals takes in every hex digit that follows. "\x01rk" and
    // "\xBFtheme" end where intended because r and t are not hex digits, but "\xBFeasy" would
    // swallow the e and the a and needs the literal split in two.
    std::string yaml;
    // A wrong kind of value gives "invalid type", a number too large for its field "invalid
    // value": for the opacity, 256 is an invalid value, while -1, 5.5 and a quoted "50" are
    // invalid types. A whole number written as a float is refused too and echoed in decimal form,
    // so 1e2 appears as 100.0.
    Outcome expected; // the preferences, or the reader's message
};

class SettingsFileReading : public ::testing::TestWithParam<ReadCase> { };

TEST_P(SettingsFileReading, GivesThePreferencesOrTheFaultWithItsPlace)
{
    auto read = deserialize_settings_file(GetParam().yaml);
    // get_if gives a null pointer when the entry holds a message, so the else branch can take the
    // string with std::get, which throws on the wrong alternative.
    if (auto const* settings = std::get_if<Settings>(&GetParam().expected)) {
        ASSERT_TRUE(read.has_value()) << read.error().message;
        // Compares the whole value, so fields an entry does not name must still have their
        // defaults: "theme: dark" may not disturb the opacity or the lists.
        EXPECT_EQ(*read, *settings);
    } else {
        ASSERT_FALSE(read.has_value()) << ::testing::PrintToString(*read);
        // Equality is exact: wording, backticks, the order of listed names and the place all
        // count. The first fault in the text wins, so "theme: Dark" followed by "Theme: dark"
        // reports the unknown variant, not the unknown field. An anchor belongs to its value when
        // the place is given: in "locale: &bad Fr" the fault is at column 9, where the anchor
        // starts, not at column 14, where Fr does.
        EXPECT_EQ(read.error().message, std::get<std::string>(GetParam().expected));
    }
}

// Expected by entries that set nothing, such as a text of comments, an empty document or a list
// key without a value. "easy_mode_monitor_recency:" alone ends up here, but with null written
// after it the value is an invalid type at column 28. The root behaves alike: "--- " gives the
// defaults, while "--- ~" is refused at column 5.
Settings defaults()
{
    return {};
}

// The key is the monitor_key field, not the key of the surrounding map, and the two may differ:
// through an alias, "one" and "two" both hold a settlement whose monitor_key is "shared". The edge
// defaults to nullopt, which is what a missing or empty clipped_edge, ~, null, Null and NULL give;
// a quoted 'null' is a text and fails as an unknown variant. Expanded is a default of this helper
// only, since a text that leaves out size_state is an error.
EasyModeSettlement settlement(std::string key, std::int32_t x, std::int32_t y,
    std::optional<EasyModeEdge> edge = std::nullopt, EasyModeSizeState size = EasyModeSizeState::Expanded)
{
    // Positional, in the member order of EasyModeSettlement and not that of the parameters. x and
    // y share a type, so exchanging them would compile; entries with unequal numbers, such as x -3
    // and y 4, reveal it.
    return { edge, { x, y }, std::move(key), size };
}

// Serves the lists of texts, where 123, null, ~, true and 1.5 become those very characters, and
// both '' and an entry left blank become an empty text. project_order is stricter: null or a
// quoted "2" among its entries is refused.
Settings with_recency(std::vector<std::string> recency)
{
    return { .easy_mode_monitor_recency = std::move(recency) };
}

// The std::map makes the order of settlements in the text irrelevant. A repeated map key is
// allowed and the later one replaces the earlier: k, j and then k again leave j and the second k,
// at 2, 2 and collapsed. A repeated field inside a settlement, a position or the root is an error
// instead.
Settings with_settlements(std::map<std::string, EasyModeSettlement> settlements)
{
    return { .easy_mode_monitor_settlements = std::move(settlements) };
}

// A settlement mapping for key "k" with its fields given in flow style.
std::string settlement_yaml(std::string const& fields)
{
    return "easy_mode_monitor_settlements:\n  k: {" + fields + "}\n";
}

// Listed in the order the message uses. Entries put a std::string in front, since two character
// pointers cannot be added. "theme: " takes seven columns, so a bad value is at column 8, and a
// byte order mark before it is not counted. An empty value is reported as an empty variant name at
// column 7, right after the colon. Enumerations with two names, such as size_state, join them with
// "or" and drop "one of".
constexpr char const* theme_variants = "expected one of `system`, `light`, `dark`";
// Holds the root keys in the order the message gives them; when the reader gains or loses one,
// this text has to follow or the unknown-key entries fail. Such a fault is placed at the key,
// column 1, not at its value. Keys are matched exactly, so Theme is unknown, and 123 is an unknown
// field rather than a wrong type, whereas a list used as a key is a wrong type.
constexpr char const* root_fields
    = "expected one of `locale`, `theme`, `project_order`, `easy_mode_opacity`, "
      "`easy_mode_monitor_recency`, `easy_mode_monitor_settlements`, "
      "`easy_mode_visibility_mode`";

// Strictness differs by level. The root and a settlement refuse unknown keys, while a position
// skips them: z and w are ignored beside x -3 and y 4. Missing fields are reported one at a time
// in a fixed order: logical_position, monitor_key, size_state for a settlement, x before y for a
// position. An opacity that fits a uint8_t is clamped, so 0 gives 20 and 255 gives 100, but 256 is
// an error. Project ids and coordinates reach the exact limits of their types, and one above the
// maximum is refused.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileReading,
    ::testing::Values(
        // Whole documents.
        ReadCase { "CommentsOnly", "# preferences\n   # nothing yet\n", defaults() },
        ReadCase { "EmptyDocument", "---\n...\n", defaults() },
        ReadCase { "EmptyPlainRoot", "--- \n", defaults() },
        ReadCase { "OneKey", "theme: dark\n", Settings { .theme = Theme::Dark } },
        ReadCase { "EveryKey",
            "locale: zh-Hant\ntheme: light\nproject_order: [3, -1, 0x10]\neasy_mode_opacity: 55\n"
            "easy_mode_monitor_recency: [b, a]\n"
            "easy_mode_monitor_settlements:\n"
            "  b:\n    clipped_edge: right\n    logical_position: {x: -4, y: 9}\n"
            "    monitor_key: b\n    size_state: collapsed\n"
            "  a:\n    logical_position: {x: 0, y: 1}\n    monitor_key: a\n    size_state: expanded\n"
            "easy_mode_visibility_mode: stuck-to-top\n",
            Settings { Locale::ZhHant, Theme::Light, { 3, -1, 16 }, 55, { "b", "a" },
                { { "a", settlement("a", 0, 1) },
                    { "b", settlement("b", -4, 9, EasyModeEdge::Right, EasyModeSizeState::Collapsed) } },
                EasyModeVisibilityMode::StuckToTop } },
        ReadCase { "KeysInAnyOrder", "easy_mode_visibility_mode: stuck-to-top\nlocale: fr\n",
            Settings {
                .locale = Locale::Fr, .easy_mode_visibility_mode = EasyModeVisibilityMode::StuckToTop } },
        ReadCase { "TwoDocuments", "theme: dark\n---\ntheme: light\n",
            "deserializing from YAML containing more than one document is not supported at line 2 column 1" },
        ReadCase { "RootSequence", "- theme\n",
            "invalid type: sequence, expected struct SettingsFile at line 1 column 1" },
        ReadCase {
            "RootNull", "null\n", "invalid type: null, expected struct SettingsFile at line 1 column 1" },
        ReadCase {
            "RootTilde", "--- ~\n", "invalid type: null, expected struct SettingsFile at line 1 column 5" },
        ReadCase { "RootText", "dark\n",
            "invalid type: string \"dark\", expected struct SettingsFile at line 1 column 1" },
        ReadCase { "RootQuotedEmptyText", "''\n",
            "invalid type: string \"\", expected struct SettingsFile at line 1 column 1" },
        ReadCase { "SyntaxError", "theme: [dark\nlocale: en\n",
            "did not find expected ',' or ']' at line 2 column 7, while parsing a flow sequence at line 1 "
            "column 8" },
        ReadCase { "TabIndentation", "easy_mode_monitor_settlements:\n\tk: {}\n",
            "found character that cannot start any token at line 2 column 1, while scanning for the next "
            "token "
            "at line 2 column 1" },
        ReadCase { "ControlCharacter", "theme: da\x01rk\n",
            "control characters are not allowed at line 1 column 10" },
        ReadCase { "ByteOrderMark", "\xEF\xBB\xBFtheme: dark\n", Settings { .theme = Theme::Dark } },
        ReadCase { "ByteOrderMarkBeforeAFault", "\xEF\xBB\xBFtheme: Dark\n",
            std::string("unknown variant `Dark`, ") + theme_variants + " at line 1 column 8" },
        ReadCase { "CrLfLineEnds", "theme: dark\r\nlocale: fr\r\n",
            Settings { .locale = Locale::Fr, .theme = Theme::Dark } },
        ReadCase { "CrLfLineEndsBeforeAFault", "theme: dark\r\nlocale: FR\r\n",
            "unknown variant `FR`, expected one of `en`, `zh-Hans`, `zh-Hant`, `fr` at line 2 column 9" },
        ReadCase { "FlowStyle",
            "{theme: dark, project_order: [2, 1], easy_mode_monitor_settlements: {k: {clipped_edge: top, "
            "logical_position: {x: 5, y: 6}, monitor_key: k, size_state: expanded}}}",
            Settings { .theme = Theme::Dark,
                .project_order = { 2, 1 },
                .easy_mode_monitor_settlements = { { "k", settlement("k", 5, 6, EasyModeEdge::Top) } } } },
        ReadCase { "AnchorsAndAliases",
            "easy_mode_monitor_recency: [&first a, *first]\n"
            "easy_mode_monitor_settlements:\n"
            "  one: &place {logical_position: {x: 1, y: 2}, monitor_key: shared, size_state: expanded}\n"
            "  two: *place\n"
            "theme: &mode dark\n",
            Settings { .theme = Theme::Dark,
                .easy_mode_monitor_recency = { "a", "a" },
                .easy_mode_monitor_settlements
                = { { "one", settlement("shared", 1, 2) }, { "two", settlement("shared", 1, 2) } } } },
        ReadCase { "UndefinedAlias", "theme: *nothing\n", "found undefined alias at line 1 column 8" },
        ReadCase { "RecursiveAlias", "easy_mode_monitor_recency: &loop [*loop]\n",
            "found recursive alias at line 1 column 35" },
        ReadCase { "FaultInAnAliasedValue", "locale: &bad Fr\ntheme: dark\n",
            "unknown variant `Fr`, expected one of `en`, `zh-Hans`, `zh-Hant`, `fr` at line 1 column 9" },

        // Root keys.
        ReadCase { "UnknownKey", "Theme: dark\n",
            std::string("unknown field `Theme`, ") + root_fields + " at line 1 column 1" },
        ReadCase { "ScalarKeyReadAsText", "123: x\n",
            std::string("unknown field `123`, ") + root_fields + " at line 1 column 1" },
        ReadCase { "CollectionKey", "? [theme]\n: dark\n",
            "invalid type: sequence, expected field identifier at line 1 column 3" },
        ReadCase { "DuplicateKey", "theme: dark\nlocale: en\ntheme: dark\n",
            "duplicate field `theme` at line 3 column 1" },
        ReadCase { "FirstFaultInTextOrder", "theme: Dark\nTheme: dark\n",
            std::string("unknown variant `Dark`, ") + theme_variants + " at line 1 column 8" },

        // Enumerations.
        ReadCase { "ThemeWithCapital", "theme: Dark\n",
            std::string("unknown variant `Dark`, ") + theme_variants + " at line 1 column 8" },
        ReadCase { "ThemeEmpty", "theme:\n",
            std::string("unknown variant ``, ") + theme_variants + " at line 1 column 7" },
        ReadCase { "ThemeQuoted", "theme: \"dark\"\n", Settings { .theme = Theme::Dark } },
        ReadCase { "ThemeAsList", "theme: [dark]\n",
            "invalid type: sequence, expected variant identifier at line 1 column 8" },
        ReadCase { "LocaleHans", "locale: zh-Hans\n", Settings { .locale = Locale::ZhHans } },
        ReadCase { "VisibilityModeUnknown", "easy_mode_visibility_mode: on-top\n",
            "unknown variant `on-top`, expected `desktop-attached` or `stuck-to-top` at line 1 column 28" },

        // The opacity.
        ReadCase { "OpacityZero", "easy_mode_opacity: 0\n", Settings { .easy_mode_opacity = 20 } },
        ReadCase { "OpacityInRange", "easy_mode_opacity: 64\n", Settings { .easy_mode_opacity = 64 } },
        ReadCase { "OpacityHundred", "easy_mode_opacity: 100\n", Settings { .easy_mode_opacity = 100 } },
        ReadCase { "Opacity255", "easy_mode_opacity: 255\n", Settings { .easy_mode_opacity = 100 } },
        ReadCase { "Opacity256", "easy_mode_opacity: 256\n",
            "invalid value: integer `256`, expected u8 at line 1 column 20" },
        ReadCase { "OpacityNegative", "easy_mode_opacity: -1\n",
            "invalid type: integer `-1`, expected u8 at line 1 column 20" },
        ReadCase { "OpacityFraction", "easy_mode_opacity: 5.5\n",
            "invalid type: floating point `5.5`, expected u8 at line 1 column 20" },
        ReadCase { "OpacityWholeFloat", "easy_mode_opacity: 1e2\n",
            "invalid type: floating point `100.0`, expected u8 at line 1 column 20" },
        ReadCase { "OpacityQuoted", "easy_mode_opacity: \"50\"\n",
            "invalid type: string \"50\", expected u8 at line 1 column 20" },
        ReadCase { "OpacityTaggedText", "easy_mode_opacity: !!str 50\n",
            "invalid type: string \"50\", expected u8 at line 1 column 20" },
        ReadCase {
            "OpacityEmpty", "easy_mode_opacity:\n", "invalid type: null, expected u8 at line 1 column 19" },
        ReadCase { "OpacityBoolean", "easy_mode_opacity: true\n",
            "invalid type: boolean `true`, expected u8 at line 1 column 20" },

        // Lists and the map: an empty value is empty, a written null is not.
        ReadCase {
            "ProjectOrderEmptyValue", "project_order:\ntheme: dark\n", Settings { .theme = Theme::Dark } },
        ReadCase { "ProjectOrderNull", "project_order: null\n",
            "invalid type: null, expected a sequence at line 1 column 16" },
        ReadCase { "ProjectOrderTilde", "project_order: ~\n",
            "invalid type: null, expected a sequence at line 1 column 16" },
        ReadCase { "RecencyEmptyValue", "easy_mode_monitor_recency:\n", defaults() },
        ReadCase { "RecencyNull", "easy_mode_monitor_recency: null\n",
            "invalid type: null, expected a sequence at line 1 column 28" },
        ReadCase { "SettlementsEmptyValue", "easy_mode_monitor_settlements:\n", defaults() },
        ReadCase { "SettlementsNull", "easy_mode_monitor_settlements: NULL\n",
            "invalid type: null, expected a map at line 1 column 32" },
        ReadCase { "SettlementsAsList", "easy_mode_monitor_settlements: []\n",
            "invalid type: sequence, expected a map at line 1 column 32" },
        ReadCase { "ProjectOrderQuotedNumber", "project_order: [1, \"2\"]\n",
            "invalid type: string \"2\", expected i64 at line 1 column 20" },
        ReadCase { "ProjectOrderNullEntry", "project_order: [123, null]\n",
            "invalid type: null, expected i64 at line 1 column 22" },
        ReadCase { "ProjectOrderLimits", "project_order: [-9223372036854775808, 9223372036854775807]\n",
            Settings { .project_order = { INT64_MIN, INT64_MAX } } },
        ReadCase { "ProjectOrderAboveRange", "project_order: [9223372036854775808]\n",
            "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 17" },
        ReadCase { "ProjectOrderFarAboveRange",
            "project_order: [123456789012345678901234567890123456789012]\n",
            "invalid value: integer `123456789012345678901234567890123456789012`, expected i64 at line 1 "
            "column 17" },

        // Texts: any scalar is its text.
        ReadCase { "RecencyScalarsAsTexts",
            "easy_mode_monitor_recency: [123, null, ~, true, 1.5, '', \"x y\"]\n",
            with_recency({ "123", "null", "~", "true", "1.5", "", "x y" }) },
        ReadCase { "RecencyEmptyEntry", "easy_mode_monitor_recency:\n- a\n-\n- b\n",
            with_recency({ "a", "", "b" }) },
        ReadCase { "RecencyBlockScalar", "easy_mode_monitor_recency:\n- |\n  line one\n  line two\n",
            with_recency({ "line one\nline two\n" }) },
        ReadCase { "RecencyEntryAsList", "easy_mode_monitor_recency: [[a]]\n",
            "invalid type: sequence, expected a string at line 1 column 29" },
        ReadCase { "NumberAndNullKeysAsTexts",
            "easy_mode_monitor_settlements:\n"
            "  123: {logical_position: {x: 1, y: 1}, monitor_key: 7, size_state: expanded}\n"
            "  null: {logical_position: {x: 2, y: 2}, monitor_key: null, size_state: expanded}\n",
            with_settlements({ { "123", settlement("7", 1, 1) }, { "null", settlement("null", 2, 2) } }) },
        ReadCase { "MonitorKeyAsList", settlement_yaml("logical_position: {x: 1, y: 1}, monitor_key: [a]"),
            "invalid type: sequence, expected a string at line 2 column 52" },

        // Settlements.
        ReadCase { "DuplicateMonitorKeysKeepTheLater",
            "easy_mode_monitor_settlements:\n"
            "  k: {logical_position: {x: 1, y: 1}, monitor_key: first, size_state: expanded}\n"
            "  j: {logical_position: {x: 3, y: 3}, monitor_key: j, size_state: expanded}\n"
            "  k: {logical_position: {x: 2, y: 2}, monitor_key: second, size_state: collapsed}\n",
            with_settlements({ { "j", settlement("j", 3, 3) },
                { "k", settlement("second", 2, 2, std::nullopt, EasyModeSizeState::Collapsed) } }) },
        ReadCase { "EdgeAbsent",
            settlement_yaml("logical_position: {x: 1, y: 1}, monitor_key: k, size_state: expanded"),
            with_settlements({ { "k", settlement("k", 1, 1) } }) },
        ReadCase { "EdgeTilde",
            settlement_yaml(
                "clipped_edge: ~, logical_position: {x: 1, y: 1}, monitor_key: k, size_state: expanded"),
            with_settlements({ { "k", settlement("k", 1, 1) } }) },
        ReadCase { "EdgeNull",
            settlement_yaml("clipped_edge: null, logical_position: {x: 1, y: 1}, monitor_key: k, "
                            "size_state: expanded"),
            with_settlements({ { "k", settlement("k", 1, 1) } }) },
        ReadCase { "EdgeCapitalNull",
            settlement_yaml("clipped_edge: Null, logical_position: {x: 1, y: 1}, monitor_key: k, "
                            "size_state: expanded"),
            with_settlements({ { "k", settlement("k", 1, 1) } }) },
        ReadCase { "EdgeUpperNull",
            settlement_yaml("clipped_edge: NULL, logical_position: {x: 1, y: 1}, monitor_key: k, "
                            "size_state: expanded"),
            with_settlements({ { "k", settlement("k", 1, 1) } }) },
        ReadCase { "EdgeEmpty",
            "easy_mode_monitor_settlements:\n  k:\n    clipped_edge:\n    logical_position: {x: 1, y: 1}\n"
            "    monitor_key: k\n    size_state: expanded\n",
            with_settlements({ { "k", settlement("k", 1, 1) } }) },
        ReadCase { "EdgeQuotedNull",
            settlement_yaml("clipped_edge: 'null', logical_position: {x: 1, y: 1}, monitor_key: k, "
                            "size_state: expanded"),
            "unknown variant `null`, expected one of `left`, `top`, `right`, `bottom` at line 2 column 21" },
        ReadCase { "EdgeAsMap", settlement_yaml("clipped_edge: {left: ~}"),
            "invalid type: map, expected variant identifier at line 2 column 21" },
        ReadCase { "SizeStateWithCapital",
            settlement_yaml("logical_position: {x: 1, y: 1}, monitor_key: k, size_state: Collapsed"),
            "unknown variant `Collapsed`, expected `expanded` or `collapsed` at line 2 column 67" },
        ReadCase { "SizeStateAsList", settlement_yaml("size_state: [expanded]"),
            "invalid type: sequence, expected variant identifier at line 2 column 19" },
        ReadCase {
            "MissingEverything", settlement_yaml(""), "missing field `logical_position` at line 2 column 6" },
        ReadCase { "MissingMonitorKeyAndSizeState", settlement_yaml("logical_position: {x: 1, y: 1}"),
            "missing field `monitor_key` at line 2 column 6" },
        ReadCase { "MissingSizeState", settlement_yaml("logical_position: {x: 1, y: 1}, monitor_key: k"),
            "missing field `size_state` at line 2 column 6" },
        ReadCase { "MissingLogicalPosition", settlement_yaml("monitor_key: k, size_state: expanded"),
            "missing field `logical_position` at line 2 column 6" },
        ReadCase { "SettlementEmptyValue", "easy_mode_monitor_settlements:\n  k:\n",
            "missing field `logical_position` at line 2 column 5" },
        ReadCase { "SettlementNull", "easy_mode_monitor_settlements:\n  k: null\n",
            "invalid type: null, expected struct SettingsFileEasyModeSettlement at line 2 column 6" },
        ReadCase { "SettlementNumber", "easy_mode_monitor_settlements:\n  k: 5\n",
            "invalid type: integer `5`, expected struct SettingsFileEasyModeSettlement at line 2 column 6" },
        ReadCase { "SettlementUnknownKey", settlement_yaml("logical_position: {x: 1, y: 1}, Monitor_key: k"),
            "unknown field `Monitor_key`, expected one of `clipped_edge`, `logical_position`, `monitor_key`, "
            "`size_state` at line 2 column 39" },
        ReadCase { "SettlementDuplicateKey", settlement_yaml("monitor_key: k, monitor_key: j"),
            "duplicate field `monitor_key` at line 2 column 23" },

        // Positions.
        ReadCase { "PositionSkipsOtherKeys",
            settlement_yaml(
                "logical_position: {z: [1], x: -3, w: {}, y: 4}, monitor_key: k, size_state: expanded"),
            with_settlements({ { "k", settlement("k", -3, 4) } }) },
        ReadCase { "PositionMissingY", settlement_yaml("logical_position: {x: 1}"),
            "missing field `y` at line 2 column 25" },
        ReadCase { "PositionMissingXBeforeY", settlement_yaml("logical_position: {}"),
            "missing field `x` at line 2 column 25" },
        ReadCase { "PositionEmptyValue",
            "easy_mode_monitor_settlements:\n  k:\n    logical_position:\n    monitor_key: k\n",
            "missing field `x` at line 3 column 22" },
        ReadCase { "PositionAboveRange", settlement_yaml("logical_position: {x: 2147483648, y: 0}"),
            "invalid value: integer `2147483648`, expected i32 at line 2 column 29" },
        ReadCase { "PositionLimits",
            settlement_yaml("logical_position: {x: -2147483648, y: 2147483647}, monitor_key: k, "
                            "size_state: expanded"),
            with_settlements({ { "k", settlement("k", INT32_MIN, INT32_MAX) } }) },
        ReadCase { "PositionFraction", settlement_yaml("logical_position: {x: 1.0, y: 0}"),
            "invalid type: floating point `1.0`, expected i32 at line 2 column 29" },
        ReadCase { "PositionCollectionKey", settlement_yaml("logical_position: {[x]: 1}"),
            "invalid type: sequence, expected field identifier at line 2 column 26" },
        ReadCase { "PositionDuplicateX", settlement_yaml("logical_position: {x: 1, x: 2}"),
            "duplicate field `x` at line 2 column 32" },
        ReadCase { "PositionAsList", settlement_yaml("logical_position: [1, 2]"),
            "invalid type: sequence, expected struct EasyModeLogicalPoint at line 2 column 25" }),
    palvo::testing::case_name);

} // namespace
} // namespace palvo::settings
