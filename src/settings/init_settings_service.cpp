// Start-up registration of the settings service: only a path, no file access.
#include "settings/init_settings_service.h"

#include "base/try.h"
#include "settings/settings_service.h"
#include "shell/app.h"

#include <memory>

namespace palvo::settings {

Expected<void> init_settings_service(shell::App& app)
{
    auto folder = TRY(app.roaming_data_folder());
    app.manage(std::make_shared<SettingsService>(folder / "settings.yaml"));
    return {};
}

} // namespace palvo::settings
