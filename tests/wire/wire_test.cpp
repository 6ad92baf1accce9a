// The wire layer's own rules: body parsing, found texts, name lists, compact output.
#include "support/case_name.h"
#include "support/found_value_cases.h"
#include "wire/json.h"
#include "wire/messages.h"
#include "wire/value_readers.h"

#include <gtest/gtest.h>

#include <limits>

namespace palvo::wire {
namespace {

// Pins down the wire layer at its edges. Parsing is tested with integers of great length, refused
// bodies and the depth limit; parsed values then go on to found_text, and the remaining tests
// check the wording of messages and the bytes of compact output.
TEST(ParseBody, KeepsTheDigitsOfAnIntegerBeyond64Bits)
{
    // The first is 2^64, one past the largest unsigned 64-bit integer, and the second is -2^64 -
    // 1. The third is a whole number in value, 100, but its exponent makes it a float.
    auto body = parse_body(R"({"a":18446744073709551616,"b":-18446744073709551617,"c":1e2})");
    ASSERT_TRUE(body);
    EXPECT_TRUE(is_big_integer((*body)["a"]));
    EXPECT_EQ(big_integer_digits((*body)["a"]), "18446744073709551616");
    EXPECT_EQ(big_integer_digits((*body)["b"]), "-18446744073709551617");
    EXPECT_TRUE((*body)["c"].is_number_float());
}

// Past a double's range too, each literal keeping its own digits, strings untouched.
TEST(ParseBody, KeepsTheDigitsOfIntegersBeyondEveryNumberType)
{
    // A double ends near 1.8e308, so 400 digits fit no built-in number type.
    std::string nines(400, '9');
    // The same digits also stand inside a string, which must come back as a string and not as a
    // big integer.
    auto body = parse_body("[" + nines + ",\"" + nines + "\",-" + nines + "1,100000000000000000000,1e2,"
        + std::string(30, '1') + "]");
    ASSERT_TRUE(body);
    EXPECT_EQ(big_integer_digits((*body)[0]), nines);
    EXPECT_EQ((*body)[1], Json(nines));
    EXPECT_EQ(big_integer_digits((*body)[2]), "-" + nines + "1");
    EXPECT_EQ(big_integer_digits((*body)[3]), "100000000000000000000");
    EXPECT_TRUE((*body)[4].is_number_float());
    EXPECT_EQ(big_integer_digits((*body)[5]), std::string(30, '1'));
    // Still not JSON: a leading zero, a fraction or exponent beyond a double, a bare word.
    EXPECT_FALSE(parse_body("0" + nines));
    EXPECT_FALSE(parse_body(nines + ".5"));
    EXPECT_FALSE(parse_body("1e" + nines));
    EXPECT_FALSE(parse_body("[x" + nines + "]"));
}

TEST(ParseBody, RefusesWhatIsNotJsonOrNestsTooDeep)
{
    EXPECT_FALSE(parse_body("{"));
    EXPECT_FALSE(parse_body("1e400"));
    EXPECT_FALSE(parse_body("\"\xff\""));
    // One level past the limit fails and the limit itself passes, so the bound is inclusive.
    EXPECT_FALSE(parse_body(std::string(max_body_depth + 1, '[') + std::string(max_body_depth + 1, ']')));
    EXPECT_TRUE(parse_body(std::string(max_body_depth, '[') + std::string(max_body_depth, ']')));
    // A body of null succeeds with a null value, which differs from the empty result of a failure.
    EXPECT_EQ(parse_body("null"), Json(nullptr));
    // A byte order mark ahead of the value is refused, not skipped.
    EXPECT_FALSE(parse_body("\xEF\xBB\xBFnull"));
    EXPECT_FALSE(parse_body("[[[]]]", 2));
    EXPECT_TRUE(parse_body("[[]]", 2));
}

class FoundText : public ::testing::TestWithParam<testing::FoundValueCase> { };

TEST_P(FoundText, DescribesEachKindOfValue)
{
    auto value = parse_body(GetParam().json);
    ASSERT_TRUE(value);
    EXPECT_EQ(found_text(*value), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Wire, FoundText, ::testing::ValuesIn(testing::found_value_cases()), testing::case_name);

// No JSON text is infinite (1e400 is refused), but a double can be.
TEST(FoundFloat, WritesInfinity)
{
    EXPECT_EQ(found_float(std::numeric_limits<double>::infinity()), "floating point `inf`");
}

TEST(NameList, JoinsOneTwoOrMoreNames)
{
    std::string_view names[] = { "a", "b", "c" };
    EXPECT_EQ(name_list(std::span(names, 1)), "`a`");
    EXPECT_EQ(name_list(std::span(names, 2)), "`a` or `b`");
    EXPECT_EQ(name_list(names), "one of `a`, `b`, `c`");
    EXPECT_EQ(unknown_field("z", names), "unknown field `z`, expected one of `a`, `b`, `c`");
    EXPECT_EQ(expected_struct_with("ReorderProjectsInput", 1), "struct ReorderProjectsInput with 1 element");
}

TEST(DumpCompact, WritesInvalidUtf8AsReplacementCharacters)
{
    ReplyJson value = ReplyJson::object();
    value["title"] = std::string("a\xff"
                                 "b");
    value["n"] = 1;
    // ef bf bd is U+FFFD in UTF-8: the one bad byte becomes one such character, and title stays
    // ahead of n, as inserted.
    EXPECT_EQ(dump_compact(value),
        std::string("{\"title\":\"a\xef\xbf\xbd"
                    "b\",\"n\":1}"));
}

} // namespace
} // namespace palvo::wire
