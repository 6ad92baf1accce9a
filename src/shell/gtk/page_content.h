#pragma once

#include "shell/gtk/gobject_ptr.h"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace palvo::shell::gtk {

// The name of the page API's script message handler (window.webkit.messageHandlers.palvo).
inline constexpr char const command_handler_name[] = "palvo";

// UI thread only. A content manager for one web view: the page API, then the
// given page scripts, all at document start in the top frame of app pages only,
// and the command handler with reply.
GObjectPtr<WebKitUserContentManager> make_user_content_manager(std::vector<std::string> const& page_scripts);

} // namespace palvo::shell::gtk
