#include "base/white_space.h"

#include <gtest/gtest.h>

#include <string>

namespace palvo {
namespace {

struct TrimCase {
    std::string name;
    std::string text;
    std::string trimmed;
};

class WhiteSpaceTrim : public ::testing::TestWithParam<TrimCase> { };

TEST_P(WhiteSpaceTrim, RemovesTheWhiteSpacePropertyAtBothEndsOnly)
{
    EXPECT_EQ(trim_white_space(GetParam().text), GetParam().trimmed);
    EXPECT_EQ(is_white_space_only(GetParam().text), GetParam().trimmed.empty());
}

INSTANTIATE_TEST_SUITE_P(Base, WhiteSpaceTrim,
    ::testing::Values(TrimCase { "Empty", "", "" }, TrimCase { "AsciiControlsAndSpace", "\t\n\v\f\r ", "" },
        TrimCase { "EveryOtherWhiteSpaceCharacter",
            "\u0085\u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200a\u2028\u2029"
            "\u202f\u205f\u3000",
            "" },
        TrimCase { "NextLineAtTheEnds", "\u0085Inbox\u0085", "Inbox" },
        TrimCase { "NoBreakSpaceAtTheEnds", "\u00a0Inbox\u00a0", "Inbox" },
        TrimCase { "NarrowNoBreakSpaceAtTheEnds", "\u202fInbox\u202f", "Inbox" },
        TrimCase { "ZeroWidthSpaceKept", "\u200bInbox\u200b", "\u200bInbox\u200b" },
        TrimCase { "ByteOrderMarkKept", " \ufeff ", "\ufeff" },
        TrimCase { "InnerRunsKept", "  Buy  \n\u3000 milk \t", "Buy  \n\u3000 milk" },
        TrimCase { "HashIsText", " # \n", "#" }, TrimCase { "InvalidByteIsText", " \xff ", "\xff" },
        TrimCase { "OverlongSpaceIsText", "\xc0\xa0", "\xc0\xa0" },
        TrimCase { "AccentedLetters", "\u3000caf\u00e9 ", "caf\u00e9" }),
    [](auto const& info) { return info.param.name; });

} // namespace
} // namespace palvo
