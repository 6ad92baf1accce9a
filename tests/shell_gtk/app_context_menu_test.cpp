/*
 * Checks how keep_app_entries cuts a WebKit context menu down in place. Each case builds a real
 * menu from a list of stock actions, filters it, and compares both the return value and the
 * entries left. Menus are written and read back as flat lists of actions in which one value marks
 * a separator.
 */
#include "shell/gtk/app_context_menu.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palvo::shell::gtk {
namespace {

// Lets a separator stand in the same list as the stock actions; the test and actions_of() both
// rely on it.
constexpr auto separator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

std::vector<WebKitContextMenuAction> actions_of(WebKitContextMenu* menu)
{
    std::vector<WebKitContextMenuAction> actions;
    // The list belongs to the menu, so it is walked and not freed.
    for (GList* link = webkit_context_menu_get_items(menu); link; link = link->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(link->data);
        actions.push_back(webkit_context_menu_item_is_separator(item)
                ? separator
                : webkit_context_menu_item_get_stock_action(item));
    }
    return actions;
}

struct MenuCase : palvo::testing::NamedCase<MenuCase> {
    std::vector<WebKitContextMenuAction> offered;
    std::vector<WebKitContextMenuAction> kept; // empty: no menu is shown
};

class AppContextMenu : public ::testing::TestWithParam<MenuCase> { };

TEST_P(AppContextMenu, KeepsOnlyWhatThePageIs)
{
    auto* menu = webkit_context_menu_new();
    for (auto action : GetParam().offered)
        webkit_context_menu_append(menu,
            action == separator ? webkit_context_menu_item_new_separator()
                                : webkit_context_menu_item_new_from_stock_action(action));
    // The result says whether anything is left to show, so it is false exactly when the kept list
    // is empty.
    EXPECT_EQ(keep_app_entries(menu), !GetParam().kept.empty());
    EXPECT_EQ(actions_of(menu), GetParam().kept);
    g_object_unref(menu);
}

// Removing entries must not leave stray separators: "SelectionOnAPage" goes from two to one, and
// "BrowsingFirst" loses both the leading and the trailing one.
INSTANTIATE_TEST_SUITE_P(Menus, AppContextMenu,
    ::testing::Values(MenuCase { "Page",
                          { WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                              WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD },
                          {} },
        MenuCase { "TextField",
            { WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                WEBKIT_CONTEXT_MENU_ACTION_PASTE, separator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL },
            { WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                WEBKIT_CONTEXT_MENU_ACTION_PASTE, separator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL } },
        MenuCase { "SelectionOnAPage",
            { WEBKIT_CONTEXT_MENU_ACTION_COPY, separator, WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
                WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT },
            { WEBKIT_CONTEXT_MENU_ACTION_COPY, separator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT } },
        MenuCase { "BrowsingFirst",
            { WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator, WEBKIT_CONTEXT_MENU_ACTION_COPY, separator },
            { WEBKIT_CONTEXT_MENU_ACTION_COPY } }),
    palvo::testing::case_name);

} // namespace
} // namespace palvo::shell::gtk
