#pragma once

#include "support/case_name.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

// The one list of JSON values and how a reader's message describes each ("found"), shared by
// the found-text table and by the tables that send each value as a command argument.
namespace palvo::testing {

enum class ValueKind { Null, Boolean, Integer, Float, Text, Sequence, Map };

struct FoundValueCase : NamedCase<FoundValueCase> {
    std::string json; // one JSON text, as a page sends it
    std::string found;
    ValueKind kind;
};

inline std::vector<FoundValueCase> found_value_cases()
{
    using enum ValueKind;
    return {
        { "Null", "null", "null", Null },
        { "False", "false", "boolean `false`", Boolean },
        { "True", "true", "boolean `true`", Boolean },
        { "NegativeInteger", "-12", "integer `-12`", Integer },
        { "LargestUnsigned", "18446744073709551615", "integer `18446744073709551615`", Integer },
        { "IntegerBeyond64Bits", "123456789012345678901234567890", "integer `123456789012345678901234567890`",
            Integer },
        { "WholeFloat", "5.0", "floating point `5.0`", Float },
        { "Fraction", "0.1", "floating point `0.1`", Float },
        { "NegativeZero", "-0.0", "floating point `-0.0`", Float },
        { "Exponent", "-2.5e-3", "floating point `-0.0025`", Float },
        { "Sequence", "[]", "sequence", Sequence },
        { "Map", "{}", "map", Map },
        { "TextWithEscapes", R"("tab\there \"q\" \\")", R"(string "tab\there \"q\" \\")", Text },
        { "TextWithControlCharacters", R"("\u0000\u001f\u007f\u0085é")", R"(string "\0\u{1f}\u{7f}\u{85}é")",
            Text },
    };
}

// An argument of one command and the kinds of value it reads; every other value of the
// list is refused as "invalid args `key` for command `command`: invalid type: <found>,
// expected <expected>".
struct ArgumentUnderTest {
    std::string name;
    std::string command;
    std::string other_members; // the rest of the body, so that only this argument is wrong
    std::string key;
    std::string expected;
    std::vector<ValueKind> reads;
};

struct RefusedValueCase : NamedCase<RefusedValueCase> {
    std::string command;
    std::string body;
    std::string rejection; // the rejection's text
};

// Each argument with each value of a kind it does not read. The values it reads are left
// out: they are accepted, or (integers out of range) refused with an invalid-value text that
// each command's own table covers.
inline std::vector<RefusedValueCase> refused_value_cases(std::initializer_list<ArgumentUnderTest> arguments)
{
    std::vector<RefusedValueCase> out;
    for (auto const& argument : arguments) {
        for (auto const& value : found_value_cases()) {
            if (std::ranges::find(argument.reads, value.kind) != argument.reads.end())
                continue;
            auto members = argument.other_members.empty() ? "" : argument.other_members + ",";
            out.push_back({ argument.name + value.name, argument.command,
                "{" + members + "\"" + argument.key + "\":" + value.json + "}",
                "invalid args `" + argument.key + "` for command `" + argument.command
                    + "`: invalid type: " + value.found + ", expected " + argument.expected });
        }
    }
    return out;
}

} // namespace palvo::testing
