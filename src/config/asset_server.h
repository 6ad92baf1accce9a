#pragma once

#include "config/frontend_asset_table.h"
#include "shell/app_config.h"

#include <string_view>

namespace palvo::config {

// Answers one request of a page of the app's own origin from the table: the key of
// the requested path, else that path + ".html", else + "/index.html", else the entry
// page; 500 only when the table has no entry page. Any thread.
shell::AssetResponse serve_asset(FrontendAssetTable const& table, std::string_view path_and_query);

// The shell's AssetServer over this table (whose storage must outlive it).
shell::AssetServer make_asset_server(FrontendAssetTable table);

} // namespace palvo::config
