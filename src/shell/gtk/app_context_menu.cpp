// The context menu of an app page: what a right-click offers is what the page
// is (text to cut, copy and paste), never a browser's navigation. UI thread.
#include "shell/gtk/app_context_menu.h"

#include <vector>

namespace palvo::shell::gtk {

namespace {

bool is_browsing_entry(WebKitContextMenuItem* item)
{
    switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        return true;
    default:
        return false;
    }
}

} // namespace

bool keep_app_entries(WebKitContextMenu* menu)
{
    std::vector<WebKitContextMenuItem*> unwanted;
    bool after_entry = false; // a separator is kept only between two entries
    WebKitContextMenuItem* pending_separator = nullptr;
    for (GList* link = webkit_context_menu_get_items(menu); link; link = link->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(link->data);
        if (is_browsing_entry(item)) {
            unwanted.push_back(item);
        } else if (webkit_context_menu_item_is_separator(item)) {
            if (!after_entry || pending_separator)
                unwanted.push_back(item);
            else
                pending_separator = item;
        } else {
            after_entry = true;
            pending_separator = nullptr;
        }
    }
    if (pending_separator)
        unwanted.push_back(pending_separator);
    for (auto* item : unwanted)
        webkit_context_menu_remove(menu, item);
    return webkit_context_menu_get_n_items(menu) > 0;
}

} // namespace palvo::shell::gtk
