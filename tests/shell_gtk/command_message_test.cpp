/*
 * Pins down how a page's JSON text becomes a command name and a body, and which texts are refused
 * with which message. One table holds refusals with their exact error text, another holds accepted
 * messages whose body must equal the args text byte for byte, and a third tests the nesting
 * counter alone. The size and depth limits are each tried at or just past their edge.
 */
#include "shell/gtk/command_message.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace palvo::shell::gtk {
namespace {

// Builds a valid message whose args nest exactly `depth` levels, for depth 1 or more. For 3 the
// text is {"cmd":"c","args":{"d":{"d":{}}}}: two wrappers around the innermost empty object.
std::string nested_args(int depth)
{
    // args itself is one level; each wrapper adds one.
    std::string text = R"({"cmd":"c","args":)";
    for (int i = 1; i < depth; ++i)
        text += R"({"d":)";
    text += "{}";
    for (int i = 1; i < depth; ++i)
        text += "}";
    // Closes the message object itself, which does not count towards the 128 levels allowed for
    // args.
    text += "}";
    return text;
}

struct RejectCase : palvo::testing::NamedCase<RejectCase> {
    std::string text;
    std::string error;
};

class CommandMessageRejects : public ::testing::TestWithParam<RejectCase> { };

TEST_P(CommandMessageRejects, WithAClearText)
{
    auto message = parse_command_message(GetParam().text);
    // Stops here if the text was accepted, because error() may only be read on a failed result.
    ASSERT_FALSE(message.has_value());
    EXPECT_EQ(message.error().message, GetParam().error);
}

// The order of the checks shows in the messages. A run of 100000 opening brackets is not JSON
// either, yet it has to be refused for its depth, so the depth is measured before the text is
// parsed. A missing `args` has its own message, while a missing, empty or non-string `cmd` shares
// one.
INSTANTIATE_TEST_SUITE_P(Shape, CommandMessageRejects,
    ::testing::Values(RejectCase { "Empty", "", "invalid command message: not valid JSON" },
        RejectCase { "Truncated", R"({"cmd":"a","args":{)", "invalid command message: not valid JSON" },
        RejectCase {
            "InvalidUtf8", "{\"cmd\":\"\xff\",\"args\":{}}", "invalid command message: not valid JSON" },
        RejectCase { "LoneSurrogate", R"({"cmd":"a","args":{"x":"\ud800"}})",
            "invalid command message: not valid JSON" },
        RejectCase { "NotAnObject", R"(["a",{}])",
            "invalid command message: expected an object with `cmd` and `args`" },
        RejectCase {
            "NoCommand", R"({"args":{}})", "invalid command message: `cmd` must be a non-empty string" },
        RejectCase { "EmptyCommand", R"({"cmd":"","args":{}})",
            "invalid command message: `cmd` must be a non-empty string" },
        RejectCase { "CommandNotText", R"({"cmd":7,"args":{}})",
            "invalid command message: `cmd` must be a non-empty string" },
        RejectCase { "NoArgs", R"({"cmd":"a"})", "invalid command message: `args` is missing" },
        RejectCase { "ArgsDeeperThan128", nested_args(129),
            "invalid command message: arguments nest deeper than 128 levels" },
        RejectCase { "DeepArraysBeforeAnyParse", std::string(100000, '['),
            "invalid command message: arguments nest deeper than 128 levels" },
        // The page never sends a byte-order mark; taken, it would hide the args from the cut.
        RejectCase { "ByteOrderMark", "\xEF\xBB\xBF{\"cmd\":\"get_task\",\"args\":{\"id\":1}}",
            "invalid command message: not valid JSON" },
        RejectCase { "ByteOrderMarkAfterABlank", " \xEF\xBB\xBF{\"cmd\":\"get_task\",\"args\":{}}",
            "invalid command message: not valid JSON" }),
    palvo::testing::case_name);

TEST(CommandMessage, RefusesMoreThan16MiBBeforeParsing)
{
    std::string text = R"({"cmd":"a","args":{"x":")";
    // The filler alone is as long as the whole limit, so the few bytes around it push the message
    // over. The text is otherwise well formed, which leaves its size as the only reason to refuse
    // it.
    text += std::string(max_command_message_bytes, 'x');
    text += R"("}})";
    auto message = parse_command_message(text);
    ASSERT_FALSE(message.has_value());
    EXPECT_EQ(message.error().message, "invalid command message: larger than 16777216 bytes");
}

TEST(CommandMessage, AcceptsArgsNested128Deep)
{
    // The deepest args still taken; the table of refusals has the same text one level deeper, at
    // 129.
    auto message = parse_command_message(nested_args(128));
    ASSERT_TRUE(message.has_value()) << message.error().message;
    EXPECT_EQ(message->command, "c");
}

// The readers get the args exactly as the page wrote them, so a number keeps
// its lexeme (an integer beyond 64 bits stays an integer) and a body of any
// shape reaches them.
struct BodyCase : palvo::testing::NamedCase<BodyCase> {
    std::string text;
    std::string body;
};

class CommandMessageBody : public ::testing::TestWithParam<BodyCase> { };

// Comparing text and not parsed values is what catches a rewritten number: 5.0 turned into 5, or
// 1e20 written out, would mean the same but fail here.
TEST_P(CommandMessageBody, IsTheArgsTextAsSent)
{
    auto message = parse_command_message(GetParam().text);
    ASSERT_TRUE(message.has_value()) << message.error().message;
    EXPECT_EQ(message->command, "get_task");
    EXPECT_EQ(message->body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Args, CommandMessageBody,
    ::testing::Values(BodyCase { "Object", R"({"cmd":"get_task","args":{"id":7}})", R"({"id":7})" },
        BodyCase { "Exponent", R"({"cmd":"get_task","args":{"id":1e20}})", R"({"id":1e20})" },
        BodyCase { "BeyondSixtyFourBits", R"({"cmd":"get_task","args":{"id":9223372036854775808}})",
            R"({"id":9223372036854775808})" },
        // Past what a double holds, too: the number is still JSON.
        BodyCase { "FourHundredNines", R"({"cmd":"get_task","args":{"id":)" + std::string(400, '9') + "}}",
            R"({"id":)" + std::string(400, '9') + "}" },
        BodyCase { "FourHundredNinesNegative",
            R"({"cmd":"get_task","args":{"id":-)" + std::string(400, '9') + "}}",
            R"({"id":-)" + std::string(400, '9') + "}" },
        BodyCase { "WholeFraction", R"({"cmd":"get_task","args":{"id":5.0}})", R"({"id":5.0})" },
        BodyCase { "Array", R"({"cmd":"get_task","args":[]})", "[]" },
        BodyCase { "Null", R"({"args":null,"cmd":"get_task"})", "null" },
        BodyCase { "Number", R"({"cmd":"get_task","args":-0.5e-3})", "-0.5e-3" },
        BodyCase { "Text", R"({"cmd":"get_task","args":"}\"{,"})", R"("}\"{,")" },
        BodyCase { "BlanksAndOrderKept",
            R"( { "cmd" : "get_task", "args" : { "b" : [ 1, "\u00e9" ], "a" : 2 } } )",
            R"({ "b" : [ 1, "\u00e9" ], "a" : 2 })" },
        BodyCase { "EscapedKey", R"({"cmd":"get_task","\u0061rgs":{"id":1}})", R"({"id":1})" },
        BodyCase { "LastArgsWins", R"({"args":{"id":1},"cmd":"get_task","args":{"id":2},"x":[{}]})",
            R"({"id":2})" }),
    palvo::testing::case_name);

struct DepthCase : palvo::testing::NamedCase<DepthCase> {
    std::string text;
    int depth;
};

class JsonNestingDepth : public ::testing::TestWithParam<DepthCase> { };

// Brackets inside strings must not count, so the counter has to follow quotes and backslashes.
TEST_P(JsonNestingDepth, CountsOnlyStructure)
{
    EXPECT_EQ(json_nesting_depth(GetParam().text), GetParam().depth);
}

// Depth is the deepest point, not the number of brackets: Siblings opens five but reaches only 3,
// through array, object and array. In the last case the second backslash is itself escaped, so the
// next quote ends the string; a counter that missed this would take the real brackets after it for
// text and answer 1.
INSTANTIATE_TEST_SUITE_P(Texts, JsonNestingDepth,
    ::testing::Values(DepthCase { "Scalar", "12", 0 }, DepthCase { "FlatObject", R"({"a":1,"b":2})", 1 },
        DepthCase { "Siblings", R"([[1],[2],{"a":[3]}])", 3 },
        DepthCase { "BracketsInStrings", R"({"a":"[[[{{{"})", 1 },
        DepthCase { "EscapedQuoteInString", R"({"a":"\"[[["})", 1 },
        DepthCase { "EscapedBackslashEndsString", R"({"a":"\\",  "b":[[1]]})", 3 }),
    palvo::testing::case_name);

} // namespace
} // namespace palvo::shell::gtk
