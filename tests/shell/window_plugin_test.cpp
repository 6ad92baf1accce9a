/*
 * Runs the window plugin on a fake shell with two windows and checks what a page gets back from
 * its commands. Each call names the window it comes from, and the answers are compared as JSON
 * text, resolved or rejected. Focus is moved through the fake app, which also records the events
 * sent to each window.
 */
#include "shell/window_plugin.h"

#include "shell/fake/fake_shell.h"
#include "support/case_name.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace palvo::shell;
using namespace palvo::shell::fake;

AppConfig two_windows()
{
    AppConfig config;
    config.identity = { "Palvo", "palvo", "1.0.0", "ca.brenic.palvo" };
    for (auto label : { "main", "easy-mode" }) {
        WindowDefinition definition;
        definition.label = label;
        definition.visible = true;
        // Neither window starts with the focus, so is_focused is false at first and the first
        // focus move takes it from nobody.
        definition.focus = false;
        config.windows.push_back(definition);
    }
    config.plugins.push_back(std::make_unique<WindowPlugin>());
    // Allows every command, so a rejection in these tests does not come from the permission check.
    config.permission = [](std::string_view, std::string_view, std::string_view) { return true; };
    return config;
}

class WindowPluginTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_shell.start().has_value()); }

    FakeWindow& easy() { return *m_shell.window("easy-mode"); }
    FakeWindow& main() { return *m_shell.window("main"); }

    // GoogleTest builds a new fixture for each test, so focus, scale, pointer and recorded events
    // start afresh.
    FakeShell m_shell { two_windows() };
};

TEST_F(WindowPluginTest, IsFocusedAnswersForTheCallingWindow)
{
    EXPECT_EQ(m_shell.invoke("plugin:window|is_focused", "{}", "easy-mode"), resolved("false"));
    m_shell.app().move_focus_to(easy());
    EXPECT_EQ(m_shell.invoke("plugin:window|is_focused", "{}", "easy-mode"), resolved("true"));
    EXPECT_EQ(m_shell.invoke("plugin:window|is_focused", "{}", "main"), resolved("false"));
}

struct CursorCase : palvo::testing::NamedCase<CursorCase> {
    double scale;
    std::int32_t x;
    std::int32_t y;
    std::string answer;
};

class CursorPosition : public WindowPluginTest, public ::testing::WithParamInterface<CursorCase> { };

TEST_P(CursorPosition, IsThePointerTimesTheCallersScale)
{
    // Only the calling window is scaled. The second call below must give the bare pointer
    // position, which shows that the factor is taken from the caller.
    easy().simulate_scale_factor(GetParam().scale);
    m_shell.app().set_pointer(GetParam().x, GetParam().y);
    EXPECT_EQ(
        m_shell.invoke("plugin:window|cursor_position", "{}", "easy-mode"), resolved(GetParam().answer));
    // The other window keeps its own scale.
    EXPECT_EQ(m_shell.invoke("plugin:window|cursor_position", "{}", "main"),
        resolved(fmt::format(R"({{"x":{},"y":{}}})", GetParam().x, GetParam().y)));
}

// At 1.5 the products are 151.5 and 70.5, and both halves round up, to 152 and 71. On a monitor to
// the left, x is negative and keeps its sign: -300 * 2 = -600.
INSTANTIATE_TEST_SUITE_P(WindowPlugin, CursorPosition,
    ::testing::Values(CursorCase { "ScaleOne", 1.0, 101, 47, R"({"x":101,"y":47})" },
        CursorCase { "ScaleTwo", 2.0, 101, 47, R"({"x":202,"y":94})" },
        CursorCase { "FractionalScaleRounds", 1.5, 101, 47, R"({"x":152,"y":71})" },
        CursorCase { "NegativeOnALeftMonitor", 2.0, -300, 5, R"({"x":-600,"y":10})" }),
    palvo::testing::case_name);

TEST_F(WindowPluginTest, AFailedQueryIsRejectedWithItsText)
{
    // The failure is set for one window and one query. Its text comes back as a JSON string, which
    // is why the expected value includes the quotes.
    m_shell.app().fail("easy-mode.cursor_position", "no pointer here");
    EXPECT_EQ(
        m_shell.invoke("plugin:window|cursor_position", "{}", "easy-mode"), rejected(R"("no pointer here")"));
}

TEST_F(WindowPluginTest, OtherWindowCommandsAreStillNotFound)
{
    EXPECT_EQ(m_shell.invoke("plugin:window|title", "{}", "easy-mode"),
        rejected(R"("Command plugin:window|title not found")"));
}

TEST_F(WindowPluginTest, FocusChangesGoOnlyToTheirOwnWindowsPage)
{
    // The first move yields one event, the second yields two: the old window's "false" comes
    // before the new window's "true". The list is compared whole, so an extra event or another
    // order fails.
    m_shell.app().move_focus_to(easy());
    m_shell.app().move_focus_to(main());
    std::string const focus(window_focus_event);
    EXPECT_EQ(m_shell.app().emitted_to_windows(),
        (std::vector<palvo::shell::fake::TargetedEvent> {
            { "easy-mode", { focus, "true" } },
            { "easy-mode", { focus, "false" } },
            { "main", { focus, "true" } },
        }));
    EXPECT_TRUE(m_shell.app().emitted().empty()); // no other window's page hears them
}

} // namespace
