#pragma once

#include "config/app_configuration.h"
#include "config/command_grant_table.h"
#include "config/frontend_asset_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace palvo::config {

// Everything about the application that is fixed when the program is built.
// Built once on the context thread, then read-only for the life of the process.
struct AppContext {
    AppConfiguration configuration;
    PackageIdentity package;
    std::vector<std::uint8_t> default_icon_rgba; // 32 x 32, 8-bit RGBA
    CommandGrantTable grants;
    FrontendAssetTable assets;
    // Scripts injected before the page's own. Our pages carry their own client layer,
    // and the shell's page API is injected by the shell itself, so there are none.
    std::vector<std::string> global_api_scripts;
};

AppContext build_app_context(FrontendAssetTable assets);

} // namespace palvo::config
