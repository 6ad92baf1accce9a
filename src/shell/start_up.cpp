/*
 * Carries out the start in two calls, one before the loop runs and one on its first turn, and
 * reports the first failure along with the step it came from. Plugins and the setup hook run
 * through `catching`, so a thrown exception and a returned error reach the caller in the same
 * form. Window creation is called directly, so only its returned error becomes a `Windows`
 * failure.
 */
#include "shell/start_up.h"

#include "base/run_guarded.h"

namespace palvo::shell {

namespace {

// The step's result, with a thrown exception as its failure.
template<typename Step> Expected<void> catching(Step&& step)
{
    try {
        return step();
    } catch (...) {
        return std::unexpected(Error { current_exception_text() });
    }
}

} // namespace

std::string StartFailure::exit_text() const
{
    if (step == Step::Setup)
        return "Failed to setup app: error encountered during setup hook: " + error.message;
    return "error while running application: " + error.message;
}

// `ended` is asked only after a plugin succeeded, so a failure wins over an ended app. Stopping
// early still returns success, so the caller must ask `ended` itself to tell the two apart.
Expected<void, StartFailure> initialize_plugins(
    App& app, std::vector<Plugin*> const& plugins, std::function<bool()> const& ended)
{
    for (auto* plugin : plugins) {
        if (auto initialized = catching([&] { return plugin->initialize(app); }); !initialized)
            return std::unexpected(
                StartFailure { StartFailure::Step::Plugins, std::move(initialized).error() });
        if (ended())
            break;
    }
    return {};
}

Expected<void, StartFailure> start_windows_and_setup(App& app, AppConfig& config)
{
    for (auto const& definition : config.windows) {
        if (!definition.create)
            continue;
        if (auto created = app.create_window(definition); !created)
            return std::unexpected(StartFailure { StartFailure::Step::Windows, std::move(created).error() });
    }
    if (!config.setup)
        return {};
    if (auto set_up = catching([&] { return config.setup(app); }); !set_up)
        return std::unexpected(StartFailure { StartFailure::Step::Setup, std::move(set_up).error() });
    return {};
}

} // namespace palvo::shell
