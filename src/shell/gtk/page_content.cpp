// What every page of the app gets before its own scripts run: the page API and
// the configured page scripts, limited to the top frame of the app's origin.
#include "shell/gtk/page_content.h"

#include "shell/gtk/page_api_script.h"

#include <memory>

namespace palvo::shell::gtk {

namespace {

struct UserScriptUnref {
    void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};

void add_app_script(WebKitUserContentManager* manager, char const* source)
{
    static char const* const allow_list[] = { "palvo://localhost/*", nullptr };
    std::unique_ptr<WebKitUserScript, UserScriptUnref> script { webkit_user_script_new(source,
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list,
        nullptr) };
    webkit_user_content_manager_add_script(manager, script.get());
}

} // namespace

GObjectPtr<WebKitUserContentManager> make_user_content_manager(std::vector<std::string> const& page_scripts)
{
    auto manager = adopt_gobject(webkit_user_content_manager_new());
    add_app_script(manager.get(), page_api_script);
    for (auto const& script : page_scripts)
        add_app_script(manager.get(), script.c_str());
    webkit_user_content_manager_register_script_message_handler_with_reply(
        manager.get(), command_handler_name, nullptr);
    return manager;
}

} // namespace palvo::shell::gtk
