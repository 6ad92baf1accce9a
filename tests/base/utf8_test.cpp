/*
 * Pins down how text moves between UTF-8 and UTF-16 and what happens to malformed input on the
 * way. Decoding UTF-8 does not fail: bad bytes turn into U+FFFD, and the validity check reports
 * them separately. Going from UTF-16 to UTF-8 is stricter and gives no string when a surrogate has
 * no partner. Each direction has its own case table run by one parameterized test, and a last
 * plain test covers the blank-text check on Unicode input.
 */
#include "base/utf8.h"
#include "base/white_space.h"

#include "support/case_name.h"
#include "support/white_space_cases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace palvo {
namespace {

struct Utf8Case : palvo::testing::NamedCase<Utf8Case> {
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

// A macro rather than a constant, so that the compiler joins it with the neighbouring literals, as
// in "a" R "b". It is undefined again after the table that uses it.
#define R "\xEF\xBF\xBD"

// The number of replacements follows from where a sequence stops being possible. F0 9F 98 is a
// good start of a four-byte character, so cutting it off gives one U+FFFD. After E0 the next byte
// must be A0 to BF, so in E0 80 AF each byte stands alone and gives three. Literals such as
// "a\x80" "b" are split because a hex escape would otherwise take the following b as another
// digit. The case with a NUL passes its length, since a plain literal would end at the NUL.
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
    palvo::testing::case_name);

#undef R

struct Utf16Case : palvo::testing::NamedCase<Utf16Case> {
    std::string utf8;
    std::u16string utf16; // with each maximal invalid subpart as U+FFFD
};

class Utf16 : public ::testing::TestWithParam<Utf16Case> { };

TEST_P(Utf16, ConvertsUtf8AndReplacesEachMaximalInvalidSubpart)
{
    EXPECT_EQ(utf16_of(GetParam().utf8), GetParam().utf16);
}

// The replacement counts match those of the UTF-8 table: E2 82 at the end is one, while ED A0 80
// is three, because ED may only be followed by 80 to 9F. U+1F600 lies above U+FFFF, so it must
// come out as the two units D83D DE00.
INSTANTIATE_TEST_SUITE_P(Base, Utf16,
    ::testing::Values(Utf16Case { "Empty", "", u"" }, Utf16Case { "Ascii", "DP-1", u"DP-1" },
        Utf16Case {
            "EveryLength", "\x7F\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\x7F\u00e9\u20ac\U0001F600" },
        Utf16Case { "LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF" },
        Utf16Case { "TruncatedIsOneReplacement", "a\xE2\x82", u"a\uFFFD" },
        Utf16Case { "TruncatedFourBytesIsOneReplacement", "\xF0\x9F\x98x", u"\uFFFDx" },
        Utf16Case { "LeadAboveF4IsItsOwnSubpart", "\xF5\x80\x80", u"\uFFFD\uFFFD\uFFFD" },
        Utf16Case { "SurrogateBytes", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
        Utf16Case { "Overlong", "\xC0\xAF", u"\uFFFD\uFFFD" }),
    palvo::testing::case_name);

struct Utf8OfUtf16Case : palvo::testing::NamedCase<Utf8OfUtf16Case> {
    std::u16string utf16;
    // An engaged but empty string is a success, so the "Empty" case differs from a refusal.
    std::optional<std::string> utf8; // empty: refused
};

class Utf8OfUtf16 : public ::testing::TestWithParam<Utf8OfUtf16Case> { };

TEST_P(Utf8OfUtf16, ConvertsUnlessASurrogateIsAlone)
{
    EXPECT_EQ(utf8_of(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Base, Utf8OfUtf16,
    ::testing::Values(Utf8OfUtf16Case { "Empty", u"", "" },
        Utf8OfUtf16Case {
            "EveryLength", u"\x7F\u00e9\u20ac\U0001F600", "\x7F\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" },
        Utf8OfUtf16Case { "LastCodePoint", u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
        Utf8OfUtf16Case { "NulKept", std::u16string(u"a\0b", 3), std::string("a\0b", 3) },
        Utf8OfUtf16Case { "LoneHighSurrogate", std::u16string(1, char16_t { 0xD83D }), std::nullopt },
        Utf8OfUtf16Case {
            "HighSurrogateAtTheEnd", u"a" + std::u16string(1, char16_t { 0xD83D }), std::nullopt },
        Utf8OfUtf16Case {
            "HighSurrogateBeforeText", std::u16string(1, char16_t { 0xD83D }) + u"a", std::nullopt },
        Utf8OfUtf16Case { "LoneLowSurrogate", std::u16string(1, char16_t { 0xDE00 }), std::nullopt }),
    palvo::testing::case_name);

TEST(Utf8, WhiteSpaceOnlyMeansTheUnicodeWhiteSpaceProperty)
{
    // Empty text counts as white space only, as it holds no other character.
    EXPECT_TRUE(is_white_space_only(""));
    EXPECT_TRUE(is_white_space_only(testing::every_white_space_character()));
    // Real spaces surround each look-alike, so the answer can be false only because of the
    // character in the middle.
    for (auto character : testing::blank_looking_characters)
        EXPECT_FALSE(is_white_space_only(" " + std::string(character) + " ")) << character;
    EXPECT_FALSE(is_white_space_only(" # \n"));
}

} // namespace
} // namespace palvo
