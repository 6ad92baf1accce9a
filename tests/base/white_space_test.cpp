/*
 * Checks which characters count as white space when text is trimmed or tested for being blank. The
 * case table covers whole strings, and the last test walks the shared character lists one by one.
 * Both functions are run on the same inputs so that they cannot drift apart.
 */
#include "base/white_space.h"

#include "support/case_name.h"
#include "support/white_space_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace palvo {
namespace {

struct TrimCase : palvo::testing::NamedCase<TrimCase> {
    std::string text;
    std::string trimmed;
};

class WhiteSpaceTrim : public ::testing::TestWithParam<TrimCase> { };

TEST_P(WhiteSpaceTrim, RemovesTheWhiteSpacePropertyAtBothEndsOnly)
{
    EXPECT_EQ(trim_white_space(GetParam().text), GetParam().trimmed);
    // Text is blank exactly when trimming leaves nothing, so this needs no expected value of its
    // own.
    EXPECT_EQ(is_white_space_only(GetParam().text), GetParam().trimmed.empty());
}

// Bytes that are not valid UTF-8 stay as text: C0 A0 would decode to a space if overlong forms
// were accepted, yet it is kept. U+200B and U+FEFF look blank but lack the White_Space property.
INSTANTIATE_TEST_SUITE_P(Base, WhiteSpaceTrim,
    ::testing::Values(TrimCase { "Empty", "", "" }, TrimCase { "AsciiControlsAndSpace", "\t\n\v\f\r ", "" },
        TrimCase { "EveryWhiteSpaceCharacter", testing::every_white_space_character(), "" },
        TrimCase { "NextLineAtTheEnds", "\u0085Inbox\u0085", "Inbox" },
        TrimCase { "NoBreakSpaceAtTheEnds", "\u00a0Inbox\u00a0", "Inbox" },
        TrimCase { "NarrowNoBreakSpaceAtTheEnds", "\u202fInbox\u202f", "Inbox" },
        TrimCase { "ZeroWidthSpaceKept", "\u200bInbox\u200b", "\u200bInbox\u200b" },
        TrimCase { "ByteOrderMarkKept", " \ufeff ", "\ufeff" },
        TrimCase { "InnerRunsKept", "  Buy  \n\u3000 milk \t", "Buy  \n\u3000 milk" },
        TrimCase { "HashIsText", " # \n", "#" }, TrimCase { "InvalidByteIsText", " \xff ", "\xff" },
        TrimCase { "OverlongSpaceIsText", "\xc0\xa0", "\xc0\xa0" },
        TrimCase { "AccentedLetters", "\u3000caf\u00e9 ", "caf\u00e9" }),
    palvo::testing::case_name);

TEST(WhiteSpace, EachCharacterOfThePropertyIsTrimmedAndNoLookAlike)
{
    for (auto character : testing::white_space_characters) {
        // The x stops the trim from both sides, so a character removed at one end only would show.
        auto text = std::string(character) + "x" + std::string(character);
        EXPECT_EQ(trim_white_space(text), "x") << text;
        EXPECT_TRUE(is_white_space_only(character)) << character;
    }
    for (auto character : testing::blank_looking_characters)
        EXPECT_EQ(trim_white_space(character), character) << character;
}

} // namespace
} // namespace palvo
