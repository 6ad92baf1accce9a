/*
 * Runs one table of byte strings through is_valid_utf8 and to_utf8_lossy, so the verdict and the
 * repaired text are checked on the same input. Valid rows expect their bytes back unchanged,
 * invalid ones U+FFFD in place of the bad bytes.
 */
#include "settings/utf8_text.h"

#include <gtest/gtest.h>

namespace palvo::settings {
namespace {

struct Utf8Case {
    std::string name;
    std::string bytes;
    bool valid;
    std::string shown; // with each maximal invalid subpart as U+FFFD
};

class Utf8Text : public ::testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8Text, TellsValidTextAndReplacesEachMaximalInvalidSubpart)
{
    EXPECT_EQ(is_valid_utf8(GetParam().bytes), GetParam().valid);
    EXPECT_EQ(to_utf8_lossy(GetParam().bytes), GetParam().shown);
}

#define R "\xEF\xBF\xBD"

// C0 can never start a sequence, so C0 AF yields two marks, while E6 9D is a proper but unfinished
// start and yields one. Literals are split after \x80 and \xE9 because a following b or f would be
// read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Settings, Utf8Text,
    ::testing::Values(Utf8Case { "Ascii", "settings.yaml", true, "settings.yaml" },
        Utf8Case { "EveryLength", "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80", true,
            "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80" },
        Utf8Case { "LoneContinuation",
            "a\x80"
            "b",
            false, "a" R "b" },
        Utf8Case { "Overlong", "\xC0\xAF", false, R R },
        Utf8Case { "OverlongThreeBytes", "\xE0\x80\xAF", false, R R R },
        Utf8Case { "Surrogate", "\xED\xA0\x80", false, R R R },
        Utf8Case { "AboveLastCodePoint", "\xF4\x90\x80\x80", false, R R R R },
        Utf8Case { "Truncated", "\xE6\x9D", false, R },
        Utf8Case { "TruncatedBeforeText", "\xF0\x9F\x98x", false, R "x" },
        Utf8Case { "Latin1",
            "d\xE9"
            "faut",
            false, "d" R "faut" }),
    [](auto const& info) { return info.param.name; });

#undef R

} // namespace
} // namespace palvo::settings
