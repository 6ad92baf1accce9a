#pragma once

#include "config/frontend_asset_table.h"

namespace palvo::config {

// The pages built from frontend/, compiled into the program. Defined by the
// generated table source in palvo_frontend_assets, which only the app build has.
FrontendAssetTable embedded_frontend_assets();

} // namespace palvo::config
