// What every page of the app gets before its own scripts run: the page API and
// the configured page scripts, limited to the top frame of the app's origin.
#include "shell/gtk/page_content.h"

#include "base/c_ptr.h"
#include "shell/gtk/page_api_script.h"

#include <array>
#include <fmt/format.h>
#include <memory>
#include <string_view>
#include <sys/random.h>

namespace palvo::shell::gtk {

namespace {

void add_app_script(WebKitUserContentManager* manager, char const* source)
{
    static char const* const allow_list[] = { "palvo://localhost/*", nullptr };
    CPtr<WebKitUserScript, &webkit_user_script_unref> script { webkit_user_script_new(source,
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list,
        nullptr) };
    webkit_user_content_manager_add_script(manager, script.get());
}

} // namespace

std::string make_page_token()
{
    std::array<unsigned char, 16> bytes {};
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        // Never without entropy: fall back to GLib's generator, seeded from the system.
        for (auto& byte : bytes)
            byte = static_cast<unsigned char>(g_random_int_range(0, 256));
    }
    std::string token;
    for (auto byte : bytes)
        token += fmt::format("{:02x}", byte);
    return token;
}

std::string page_api_with_token(std::string const& page_token)
{
    std::string source = page_api_script;
    static constexpr std::string_view placeholder = "@PALVO_PAGE_TOKEN@";
    if (auto at = source.find(placeholder); at != std::string::npos)
        source.replace(at, placeholder.size(), page_token);
    return source;
}

GObjectPtr<WebKitUserContentManager> make_user_content_manager(
    std::vector<std::string> const& page_scripts, std::string const& page_token)
{
    auto manager = adopt_gobject(webkit_user_content_manager_new());
    add_app_script(manager.get(), page_api_with_token(page_token).c_str());
    for (auto const& script : page_scripts)
        add_app_script(manager.get(), script.c_str());
    webkit_user_content_manager_register_script_message_handler_with_reply(
        manager.get(), command_handler_name, nullptr);
    return manager;
}

} // namespace palvo::shell::gtk
