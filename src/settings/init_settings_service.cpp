// Start-up registration of the settings service: a path, and the temporaries a killed
// write left next to the file cleared away; the file itself is not read here.
#include "settings/init_settings_service.h"

#include "base/atomic_file.h"
#include "base/try.h"
#include "settings/log_target.h"
#include "settings/settings_service.h"
#include "shell/app.h"

#include <memory>

namespace palvo::settings {

Expected<void> init_settings_service(shell::App& app)
{
    auto folder = TRY(app.roaming_data_folder());
    remove_leftover_temporaries(folder / "settings.yaml", log_target);
    app.manage(std::make_shared<SettingsService>(folder / "settings.yaml"));
    return {};
}

} // namespace palvo::settings
