// The hand-over frame: the payload written and read back, and the frame's bytes.
#include "shell/hand_over_frame.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace palvo::shell;

struct ParseCase : palvo::testing::NamedCase<ParseCase> {
    std::string payload;
    HandOver expected;
};

class ParseHandOver : public testing::TestWithParam<ParseCase> { };

TEST_P(ParseHandOver, SplitsTheDecodedPayload)
{
    EXPECT_EQ(parse_hand_over(GetParam().payload), GetParam().expected);
}

using namespace std::string_literals;

// The s suffix keeps the bytes after an embedded NUL, which a plain literal would lose on
// conversion. "/w|palvo\0junk|more\0" thus really contains the junk, and parsing must stop before
// it. Invalid bytes are replaced by the same rule as in the UTF-8 text tests: \xc0\xaf gives two
// marks.
INSTANTIATE_TEST_SUITE_P(SingleInstance, ParseHandOver,
    testing::Values(ParseCase { "FolderAndArguments", "/home/ana|/usr/bin/palvo|--flag\0"s,
                        { "/home/ana", { "/usr/bin/palvo", "--flag" } } },
        ParseCase { "WithoutNul", "/w|/usr/bin/palvo", { "/w", { "/usr/bin/palvo" } } },
        ParseCase { "StopsAtTheFirstNul", "/w|palvo\0junk|more\0"s, { "/w", { "palvo" } } },
        ParseCase { "PipeInTheFolderSplitsIt", "/tmp/a|b|/usr/bin/palvo\0"s,
            { "/tmp/a", { "b", "/usr/bin/palvo" } } },
        ParseCase { "EmptyFolder", "|palvo\0"s, { "", { "palvo" } } }, ParseCase { "Empty", "", { "", {} } },
        ParseCase { "InvalidBytesBecomeReplacements",
            "/w\xff|p\xe2\x82|\xc0\xaf|\xed\xa0\x80|\xf4\x90\x80\x80",
            { "/w\uFFFD", { "p\uFFFD", "\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD\uFFFD" } } },
        ParseCase { "ValidMultiByteKept", "/h\xc3\xa9|\xe2\x82\xac\xf0\x9f\x98\x80",
            { "/h\u00e9", { "\u20ac\U0001F600" } } }),
    palvo::testing::case_name);

TEST(SingleInstance, PayloadJoinsWithoutEscaping)
{
    // The pipe inside the folder is written as it is, so reading this payload back gives "/tmp/a"
    // as the folder and "b" as the first argument.
    EXPECT_EQ(hand_over_payload("/tmp/a|b", { "/usr/bin/palvo", "x" }), "/tmp/a|b|/usr/bin/palvo|x\0"s);
    EXPECT_EQ(hand_over_payload("", {}), "|\0"s);
}

struct FrameCase : palvo::testing::NamedCase<FrameCase> {
    std::uint32_t data_id;
    std::string payload;
};

class HandOverFrame : public testing::TestWithParam<FrameCase> { };

TEST_P(HandOverFrame, IsTheDataIdAndTheLengthThenThePayload)
{
    auto bytes = frame(GetParam().data_id, GetParam().payload);
    // Two four-byte numbers precede the payload. "/w|palvo\0" has nine bytes with its NUL, so its
    // frame has 17 and its length field says 9.
    ASSERT_EQ(bytes.size(), 8 + GetParam().payload.size());
    std::uint32_t data_id = 0;
    std::uint32_t length = 0;
    // Copied in the machine's own byte order, which is therefore the order the frame must use.
    // memcpy also avoids any need for alignment.
    std::memcpy(&data_id, bytes.data(), 4);
    std::memcpy(&length, bytes.data() + 4, 4);
    EXPECT_EQ(data_id, GetParam().data_id);
    EXPECT_EQ(length, GetParam().payload.size());
    EXPECT_EQ(bytes.substr(8), GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(SingleInstance, HandOverFrame,
    testing::Values(FrameCase { "HandOver", 1542, "/w|palvo\0"s }, FrameCase { "EmptyPayload", 1542, "" },
        FrameCase { "OtherDataId", 7, "a|\0"s }),
    palvo::testing::case_name);

} // namespace
