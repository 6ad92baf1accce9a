#pragma once

#include "shell/app.h"
#include "shell/app_identity.h"
#include "shell/invocation.h"
#include "shell/plugin.h"
#include "shell/window_definition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::shell {

// What the app's own origin answers for one request of a page.
struct AssetResponse {
    int status { 200 };
    std::string content_type;
    std::string body;
    // The only headers a response carries besides Content-Type.
    std::string access_control_allow_origin;
};

// Given the request URI's path and query (after the origin), the response. UI thread.
using AssetServer = std::function<AssetResponse(std::string_view path_and_query)>;

// Whether a page of this window label and origin may call this "plugin:" command.
using CommandPermission
    = std::function<bool(std::string_view window_label, std::string_view origin, std::string_view command)>;

using SetupHook = std::move_only_function<Expected<void>(App&)>;

// What ending the session (SIGTERM, SIGINT, SIGHUP) does, on the UI thread.
using SessionEndHook = std::function<void(App&)>;

// The application's own commands (names without "plugin:"). Returns false when the
// name is unknown, leaving the reply untouched; the shell then rejects the call.
using InvokeHandler = std::function<bool(Invocation&)>;

// Everything the shell is built from; assembled by start-up in this order.
struct AppConfig {
    AppIdentity identity;
    std::vector<WindowDefinition> windows;
    std::vector<std::unique_ptr<Plugin>> plugins; // initialized in this order
    SetupHook setup; // once, on the first ready event
    SessionEndHook on_session_end; // none: exit(0)
    InvokeHandler invoke_handler;
    AssetServer assets;
    CommandPermission permission;
    std::vector<std::string> page_scripts; // run after the page API, before the page's own
    std::vector<std::uint8_t> default_icon_rgba; // 32 x 32, 8-bit RGBA
    std::uint32_t default_icon_size { 32 };
};

// The app's own origin; pages are served only from it.
inline constexpr std::string_view app_origin = "palvo://localhost";
inline constexpr std::string_view app_scheme = "palvo";

} // namespace palvo::shell
