// The application context, assembled field by field from compiled-in values.
#include "config/app_context.h"

#include "config/default_icon.h"

namespace palvo::config {

AppContext build_app_context(FrontendAssetTable assets)
{
    auto const& icon = default_icon_rgba();
    return AppContext {
        .configuration = app_configuration(),
        .package = package_identity(),
        .default_icon_rgba = { icon.begin(), icon.end() },
        .grants = build_command_grant_table(),
        .assets = std::move(assets),
        .global_api_scripts = {},
    };
}

} // namespace palvo::config
