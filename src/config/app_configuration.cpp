// The configuration compiled into the program: identity, the two windows, options.
#include "config/app_configuration.h"

#include "config/version.h"

#include <algorithm>

namespace palvo::config {

namespace {

shell::WindowDefinition main_window()
{
    shell::WindowDefinition window;
    window.label = "main";
    window.title = "Palvo";
    window.url = "index.html";
    window.width = 800;
    window.height = 600;
    window.create = true;
    window.visible = false; // shown by its page once it has loaded
    return window;
}

// Loads the same index.html as the main window, told apart by the query in its URL. Unlike the
// main window it has create set to false, so the definition is present in the list without asking
// for a window.
shell::WindowDefinition easy_mode_window()
{
    shell::WindowDefinition window;
    window.label = "easy-mode";
    window.title = "Palvo Easy";
    window.url = "index.html?view=easy-mode";
    window.width = 360;
    window.height = 640;
    window.create = false;
    window.visible = false;
    // A fixed-size, frameless window: the frame, the shadow and the resize, maximize and minimize
    // abilities are all switched off together.
    window.decorations = false;
    window.transparent = true;
    window.skip_taskbar = true;
    window.resizable = false;
    window.maximizable = false;
    window.minimizable = false;
    window.shadow = false;
    return window;
}

} // namespace

// Builds a fresh value on each call, so a caller may change its copy without affecting others.
AppConfiguration app_configuration()
{
    AppConfiguration configuration;
    configuration.identity = shell::AppIdentity {
        .product_name = "Palvo",
        .executable_name = "palvo",
        .version = version_text,
        .identifier = "ca.brenic.palvo",
    };
    configuration.windows = { main_window(), easy_mode_window() };
    configuration.build = BuildSettings {
        .development_url = "http://localhost:1420/",
        .frontend_dist = "../dist",
    };
    configuration.bundle_icons = { "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
        "icons/icon.icns", "icons/icon.ico" };
    return configuration;
}

// Carries the version as three numbers, where app_configuration() uses version_text; the two must
// agree.
PackageIdentity package_identity()
{
    return PackageIdentity {
        .name = "Palvo",
        .version = SemanticVersion { version_major, version_minor, version_patch },
        .description = "Palvo desktop app",
        .package_name = "palvo",
        .authors = "The Palvo developers",
    };
}

// The label must match exactly; the first match wins and nullptr means none. The pointer leads
// into the caller's vector, so it is valid only while that vector lives and is not resized: do not
// pass a temporary and keep the result.
shell::WindowDefinition const* find_window_definition(
    std::vector<shell::WindowDefinition> const& windows, std::string_view label)
{
    auto found = std::ranges::find(windows, label, &shell::WindowDefinition::label);
    return found == windows.end() ? nullptr : &*found;
}

} // namespace palvo::config
