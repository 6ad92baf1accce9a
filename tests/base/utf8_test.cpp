#include "base/utf8.h"
#include "base/white_space.h"

#include <gtest/gtest.h>

namespace palvo {
namespace {

struct Utf8Case {
    std::string name;
    std::string bytes;
    bool valid;
    std::string lossy; // with each maximal invalid subpart as U+FFFD
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8, TellsValidTextAndReplacesEachMaximalInvalidSubpart)
{
    EXPECT_EQ(is_valid_utf8(GetParam().bytes), GetParam().valid);
    EXPECT_EQ(to_utf8_lossy(GetParam().bytes), GetParam().lossy);
}

#define R "\xEF\xBF\xBD"

INSTANTIATE_TEST_SUITE_P(Base, Utf8,
    ::testing::Values(Utf8Case { "Ascii", "settings.yaml", true, "settings.yaml" },
        Utf8Case { "AsciiPath", "index.html", true, "index.html" },
        Utf8Case { "EveryLength", "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80", true,
            "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80" },
        Utf8Case { "WellFormed", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true,
            "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" },
        Utf8Case { "NulKept", std::string("a\0b", 3), true, std::string("a\0b", 3) },
        Utf8Case { "LoneContinuation", "\x80", false, R },
        Utf8Case { "LoneContinuationInText",
            "a\x80"
            "b",
            false, "a" R "b" },
        Utf8Case { "LoneFF",
            "a\xFF"
            "b",
            false, "a" R "b" },
        Utf8Case { "Overlong", "\xC0\xAF", false, R R },
        Utf8Case { "OverlongThreeBytes", "\xE0\x80\xAF", false, R R R },
        Utf8Case { "Surrogate", "\xED\xA0\x80", false, R R R },
        Utf8Case { "AboveLastCodePoint", "\xF4\x90\x80\x80", false, R R R R },
        Utf8Case { "Truncated", "\xE6\x9D", false, R },
        Utf8Case { "TruncatedThreeBytes",
            "\xE2\x82"
            "a",
            false, R "a" },
        Utf8Case { "TruncatedBeforeText", "\xF0\x9F\x98x", false, R "x" },
        Utf8Case { "TruncatedAtTheEnd", "a\xF0\x9F\x98", false, "a" R },
        Utf8Case { "Latin1",
            "d\xE9"
            "faut",
            false, "d" R "faut" }),
    [](auto const& info) { return info.param.name; });

#undef R

TEST(Utf8, WhiteSpaceOnlyMeansTheUnicodeWhiteSpaceProperty)
{
    EXPECT_TRUE(is_white_space_only(""));
    EXPECT_TRUE(is_white_space_only(
        " \t\n\r\x0B\x0C\xC2\x85\xC2\xA0\xE1\x9A\x80\xE2\x80\x8A\xE2\x80\xAF\xE3\x80\x80"));
    EXPECT_FALSE(is_white_space_only(" \xEF\xBB\xBF ")); // the byte order mark is not white space
    EXPECT_FALSE(is_white_space_only("\xE2\x80\x8B")); // nor the zero-width space
    EXPECT_FALSE(is_white_space_only(" # \n"));
}

} // namespace
} // namespace palvo
