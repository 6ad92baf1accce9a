/*
 * Checks the JavaScript text that hands an event to the page. The name and the JSON payload are
 * pasted into a call as literals, so what matters is that the payload cannot be anything but JSON.
 */
#include "shell/gtk/page_script.h"

#include <gtest/gtest.h>

namespace palvo::shell::gtk {
namespace {

TEST(EventDispatchScript, CallsTheDispatcherWithTheNameAndPayloadAsLiterals)
{
    auto script = event_dispatch_script("palvo/tasks-changed", R"({"ids":[1,2]})");
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(*script, R"(window.__PALVO_SHELL__?.__dispatch("palvo/tasks-changed",{"ids":[1,2]});)");
}

TEST(EventDispatchScript, SendsNullForAnEmptyPayload)
{
    EXPECT_EQ(event_dispatch_script("e", "").value(), R"(window.__PALVO_SHELL__?.__dispatch("e",null);)");
}

TEST(EventDispatchScript, EscapesLineSeparatorsInsideStrings)
{
    // The literal is split because b and c are hex digits and would otherwise be read as part of
    // the \x escapes before them.
    auto script = event_dispatch_script("e",
        "\"a\xE2\x80\xA8"
        "b\xE2\x80\xA9"
        "c\"");
    EXPECT_EQ(script.value(), R"(window.__PALVO_SHELL__?.__dispatch("e","a\u2028b\u2029c");)");
}

TEST(EventDispatchScript, RefusesAPayloadThatIsNotJson)
{
    // The first payload would close the call and start another; undefined and 'text' are valid
    // JavaScript but not JSON.
    for (auto payload : { "1); alert(1", "{", "undefined", "'text'" }) {
        auto script = event_dispatch_script("e", payload);
        ASSERT_FALSE(script.has_value()) << payload;
        EXPECT_EQ(script.error().message, "event payload is not valid JSON");
    }
}

} // namespace
} // namespace palvo::shell::gtk
