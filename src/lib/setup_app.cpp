// The setup step: what runs once the event loop is ready, in its fixed order.
#include "lib/setup_app.h"

#include "base/log.h"
#include "base/try.h"
#include "db/open_database.h"
#include "lib/log_target.h"
#include "settings/init_settings_service.h"
#include "windows/setup_windows.h"

#include <vector>

namespace palvo {

Expected<void> run_setup_steps(shell::App& app, std::span<SetupStep const> steps)
{
    log::info(log_target, "Palvo backend diagnostics initialized");
    for (auto const& step : steps)
        TRY(step(app));
    return {};
}

Expected<void> setup_app(shell::App& app)
{
    std::vector<SetupStep> steps { db::init_database, settings::init_settings_service,
        windows::setup_windows };
    return run_setup_steps(app, steps);
}

} // namespace palvo
