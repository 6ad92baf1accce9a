// The direct writer against the library's own compact output: the same bytes for
// every text, escapes and invalid UTF-8 included, and for whole objects.
#include "wire/json.h"
#include "wire/object_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace palvo::wire {
namespace {

// Compares hand-written JSON output with the library's, byte for byte. Texts go through both
// paths, first a fixed list and then random bytes, and the last test builds the same array of
// objects by both means. The library side is the reference, so no expected output is spelled out.
std::string library_text(std::string const& text)
{
    return dump_compact(ReplyJson(text)).value();
}

std::string written_text(std::string const& text)
{
    std::string out;
    append_json_text(out, text);
    return out;
}

class JsonText : public ::testing::TestWithParam<std::string> { };

TEST_P(JsonText, IsWhatTheLibraryWrites)
{
    EXPECT_EQ(written_text(GetParam()), library_text(GetParam()));
}

// The length 12 keeps the text past its NUL, where a plain literal would end. Literals are split
// after a hex escape that would otherwise swallow the next letter. The ill-formed entries include
// an overlong form (e0 80 af), a surrogate (ed a0 80), a value above U+10FFFF (f4 90 80 80),
// cut-off sequences and stray continuation bytes.
INSTANTIATE_TEST_SUITE_P(Texts, JsonText,
    ::testing::Values(std::string(), std::string("plain"), std::string("quote \" and back\\slash"),
        std::string("\b\f\n\r\t"), std::string("\x01\x1f\x7f", 3), std::string("nul \0 inside", 12),
        std::string("caf\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x98\x80"), std::string("\xc3"),
        std::string("a\xff"
                    "b"),
        std::string("\xe0\x80\xaf"), std::string("\xed\xa0\x80"), std::string("\xf4\x90\x80\x80"),
        std::string("\xe1\x80"
                    "A"),
        std::string("\xf0\x9f\x98"), std::string("\xc0\xa0 overlong space"), std::string("\x80\x80\xc2")));

// Short random byte strings, weighted towards the bytes that need care.
TEST(JsonText, IsWhatTheLibraryWritesForRandomBytes)
{
    constexpr unsigned char interesting[] = { 0x00, 0x08, 0x1f, '"', '\\', 'a', 0x7f, 0x80, 0xbf, 0xc2, 0xc3,
        0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xff };
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random { 12 };
    std::uniform_int_distribution<int> length { 0, 8 };
    // Both ends are included: 0 to 16 pick one of the 17 listed bytes, and 17, one past the array,
    // asks for any byte.
    std::uniform_int_distribution<int> pick { 0, sizeof interesting };
    std::uniform_int_distribution<int> any_byte { 0, 255 };
    for (int round = 0; round < 20'000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            int choice = pick(random);
            text += static_cast<char>(choice == sizeof interesting ? any_byte(random) : interesting[choice]);
        }
        ASSERT_EQ(written_text(text), library_text(text)) << ::testing::PrintToString(text);
    }
}

TEST(ObjectWriter, WritesWhatTheLibraryWritesForTheSameTree)
{
    std::vector<std::int64_t> ids { std::numeric_limits<std::int64_t>::min(), 0, 7 };
    // The writer appends one object to the string, so the array's brackets and comma are added by
    // hand.
    std::string out = "[";
    ObjectWriter(out)
        .integer("id", std::numeric_limits<std::int64_t>::max())
        .text("name", "tab\there")
        .nullable_text("color", std::nullopt)
        .nullable_text("icon", std::string("\xff"))
        .nullable_integer("deletedAt", std::nullopt)
        .nullable_integer("dueAt", -1)
        .integers("ids", ids)
        .integers("none", {})
        .close();
    out += ',';
    ObjectWriter(out).close();
    out += ']';

    // The keys are set in the order of the writer's calls, since a comparison of bytes also sees
    // their order.
    ReplyJson tree = ReplyJson::object();
    tree["id"] = std::numeric_limits<std::int64_t>::max();
    tree["name"] = "tab\there";
    tree["color"] = nullptr;
    tree["icon"] = "\xff";
    tree["deletedAt"] = nullptr;
    tree["dueAt"] = -1;
    tree["ids"] = ids;
    tree["none"] = std::vector<std::int64_t> {};
    ReplyJson list = ReplyJson::array({ tree, ReplyJson::object() });
    EXPECT_EQ(out, dump_compact(list).value());
}

} // namespace
} // namespace palvo::wire
