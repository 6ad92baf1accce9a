/*
 * Feeds byte strings, well formed and broken, to to_valid_utf8 and compares the output byte for
 * byte, where a broken part shows up as EF BF BD, the UTF-8 form of U+FFFD.
 */
#include "config/utf8_lossy.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    std::string name;
    std::string bytes;
    std::string text;
};

class ToValidUtf8 : public testing::TestWithParam<Utf8Case> { };

TEST_P(ToValidUtf8, ReplacesEachIllFormedRunOnce)
{
    EXPECT_EQ(palvo::config::to_valid_utf8(GetParam().bytes), GetParam().text);
}

// E2 82 is the start of a valid sequence, so both bytes share one replacement, while C0 can't
// start any sequence and C0 AF gives two. Some literals are split because a hex escape would
// swallow a following a or b.
INSTANTIATE_TEST_SUITE_P(Config, ToValidUtf8,
    testing::Values(Utf8Case { "Ascii", "index.html", "index.html" },
        Utf8Case {
            "WellFormed", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" },
        Utf8Case { "LoneFF",
            "a\xFF"
            "b",
            "a\xEF\xBF\xBD"
            "b" },
        Utf8Case { "TruncatedThreeBytes",
            "\xE2\x82"
            "a",
            "\xEF\xBF\xBD"
            "a" },
        Utf8Case { "TruncatedAtTheEnd", "a\xF0\x9F\x98", "a\xEF\xBF\xBD" },
        Utf8Case { "Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        Utf8Case { "Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        Utf8Case { "AboveUnicode", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        Utf8Case { "LoneContinuation", "\x80", "\xEF\xBF\xBD" },
        Utf8Case { "NulKept", std::string("a\0b", 3), std::string("a\0b", 3) }),
    [](auto const& info) { return info.param.name; });

} // namespace
