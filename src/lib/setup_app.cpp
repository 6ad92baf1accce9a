// The setup step: what runs once the event loop is ready, in its fixed order.
#include "lib/setup_app.h"

#include "base/log.h"
#include "base/try.h"
#include "settings/init_settings_service.h"
#include "windows/setup_windows.h"

#include <vector>

namespace palvo {

Expected<void> run_setup_steps(shell::App& app, std::span<SetupStep const> steps)
{
    log::info("palvo_lib", "Palvo backend diagnostics initialized");
    for (auto const& step : steps)
        TRY(step(app));
    return {};
}

Expected<void> setup_app(shell::App& app)
{
    // The database step joins here, first, as it is built.
    std::vector<SetupStep> steps { settings::init_settings_service, windows::setup_windows };
    return run_setup_steps(app, steps);
}

} // namespace palvo
