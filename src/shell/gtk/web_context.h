#pragma once

#include "base/error.h"
#include "shell/app_config.h"
#include "shell/gtk/gobject_ptr.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>

namespace palvo::shell::gtk {

struct WebContextOptions {
    // Where WebKit keeps its own data and cache; none: nothing is kept on disk.
    std::optional<std::filesystem::path> data_folder;
    std::optional<std::filesystem::path> cache_folder;
    bool automation_allowed { false };
};

// UI thread only. The one web context of the app: the "palvo" scheme answered by
// the asset server, registered secure and CORS-enabled so module scripts, the
// style sheet and fonts load.
GObjectPtr<WebKitWebContext> make_web_context(AssetServer assets, WebContextOptions const& options);

} // namespace palvo::shell::gtk
