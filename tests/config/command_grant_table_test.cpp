/*
 * Checks which commands a page may call, given its window label, its origin and the command key. A
 * call passes only if the key is granted, the label is one of the two known windows and the origin
 * is the local one. The first test goes through single decisions; the others look at the whole
 * table, so that a grant added or lost by accident shows up even when no case names it.
 */
#include "config/command_grant_table.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using palvo::config::build_command_grant_table;
using palvo::config::is_command_allowed;

struct PermissionCase : palvo::testing::NamedCase<PermissionCase> {
    std::string window_label;
    std::string origin;
    std::string key;
    bool allowed;
};

class CommandPermission : public testing::TestWithParam<PermissionCase> { };

TEST_P(CommandPermission, AllowsOnlyGrantedKeysForOurWindowsAndOrigin)
{
    auto table = build_command_grant_table();
    auto const& c = GetParam();
    // The same question goes to the free function and then to the callable made from the table,
    // which must agree in each case.
    EXPECT_EQ(is_command_allowed(table, c.window_label, c.origin, c.key), c.allowed);
    auto permission = palvo::config::make_command_permission(table);
    EXPECT_EQ(permission(c.window_label, c.origin, c.key), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Config, CommandPermission,
    testing::Values(
        PermissionCase { "SetSizeFromMain", "main", "palvo://localhost", "plugin:window|set_size", true },
        PermissionCase {
            "SetSizeFromEasyMode", "easy-mode", "palvo://localhost", "plugin:window|set_size", true },
        PermissionCase {
            "SetSizeFromOtherWindow", "settings", "palvo://localhost", "plugin:window|set_size", false },
        PermissionCase {
            "SetSizeFromRemoteOrigin", "main", "https://example.com", "plugin:window|set_size", false },
        PermissionCase {
            "SetSizeFromOtherScheme", "main", "http://localhost", "plugin:window|set_size", false },
        PermissionCase { "LabelIsExact", "Main", "palvo://localhost", "plugin:window|set_size", false },
        PermissionCase { "EmptyLabel", "", "palvo://localhost", "plugin:event|listen", false },
        PermissionCase {
            "ListenFromEasyMode", "easy-mode", "palvo://localhost", "plugin:event|listen", true },
        PermissionCase { "UnlistenFromMain", "main", "palvo://localhost", "plugin:event|unlisten", true },
        PermissionCase { "LogFromMain", "main", "palvo://localhost", "plugin:log|log", true },
        PermissionCase {
            "IsFocusedFromEasyMode", "easy-mode", "palvo://localhost", "plugin:window|is_focused", true },
        PermissionCase {
            "StartDragging", "easy-mode", "palvo://localhost", "plugin:window|start_dragging", true },
        PermissionCase {
            "SaveWindowState", "main", "palvo://localhost", "plugin:window-state|save_window_state", true },
        PermissionCase {
            "AlwaysOnTopFromMain", "main", "palvo://localhost", "plugin:window|set_always_on_top", false },
        PermissionCase { "AlwaysOnTopFromEasyMode", "easy-mode", "palvo://localhost",
            "plugin:window|set_always_on_top", false },
        PermissionCase { "Show", "main", "palvo://localhost", "plugin:window|show", false },
        PermissionCase { "Close", "main", "palvo://localhost", "plugin:window|close", false },
        PermissionCase {
            "CreateWebview", "main", "palvo://localhost", "plugin:webview|create_webview", false },
        PermissionCase { "Opener", "main", "palvo://localhost", "plugin:opener|open_url", false },
        PermissionCase { "ModuleWithoutPrefix", "main", "palvo://localhost", "window|set_size", false }),
    palvo::testing::case_name);

// Adding or removing a grant means changing both the total and the count of its module; the counts
// below add up to 99.
TEST(CommandGrantTable, Holds99KeysGroupedByModule)
{
    auto table = build_command_grant_table();
    EXPECT_EQ(table.allowed.size(), 99u);
    EXPECT_EQ(table.local_origin, "palvo://localhost");

    std::map<std::string, int> per_module;
    for (auto const& [key, grants] : table.allowed) {
        // Checked first because the next line cuts off a fixed number of characters.
        ASSERT_TRUE(key.starts_with("plugin:")) << key;
        // The prefix is 7 characters long. In "plugin:window|set_size" the bar is at index 13, so
        // 13 - 7 = 6 characters are taken: "window".
        per_module[key.substr(7, key.find('|') - 7)]++;
    }
    // Comparing whole maps also catches a module that should not be there. "window" and
    // "window-state" are counted apart, as the name runs up to the bar.
    std::map<std::string, int> const expected { { "app", 8 }, { "event", 4 }, { "image", 5 }, { "log", 1 },
        { "menu", 22 }, { "path", 8 }, { "resources", 1 }, { "tray", 12 }, { "webview", 4 }, { "window", 31 },
        { "window-state", 3 } };
    EXPECT_EQ(per_module, expected);
}

TEST(CommandGrantTable, EveryGrantIsForBothWindows)
{
    auto table = build_command_grant_table();
    for (auto const& [key, grants] : table.allowed) {
        // Without this, a key with an empty grant list would pass, because the inner loop would
        // have nothing to check.
        ASSERT_FALSE(grants.empty()) << key;
        // The vectors are compared in order, so the labels must be stored as "easy-mode" and then
        // "main".
        for (auto const& grant : grants)
            EXPECT_EQ(grant.window_labels, (std::vector<std::string> { "easy-mode", "main" })) << key;
    }
}

// Some keys carry more than one grant. The extra grant must neither block a permitted call nor let
// in another window or origin.
TEST(CommandGrantTable, ADoubleGrantBehavesLikeOne)
{
    auto table = build_command_grant_table();
    std::vector<std::string> twice;
    for (auto const& [key, grants] : table.allowed)
        if (grants.size() > 1)
            twice.push_back(key);
    // This comparison depends on order, so walking the table has to give the keys alphabetically.
    EXPECT_EQ(twice,
        (std::vector<std::string> { "plugin:window|current_monitor", "plugin:window|cursor_position",
            "plugin:window|monitor_from_point", "plugin:window|outer_position",
            "plugin:window|outer_size" }));
    for (auto const& key : twice) {
        EXPECT_TRUE(is_command_allowed(table, "main", "palvo://localhost", key)) << key;
        EXPECT_TRUE(is_command_allowed(table, "easy-mode", "palvo://localhost", key)) << key;
        EXPECT_FALSE(is_command_allowed(table, "other", "palvo://localhost", key)) << key;
        EXPECT_FALSE(is_command_allowed(table, "main", "https://example.com", key)) << key;
    }
}

} // namespace
