// Start-up: the command set first, then the plugins in their order (single instance
// first, so a second launch hands over before anything is read or opened), the
// setup step, the opener and the command handler; the application context is built
// on its own thread and joined; then the shell runs its event loop.
#include "lib/run.h"

#include "base/fatal.h"
#include "config/app_context.h"
#include "config/asset_server.h"
#include "config/command_grant_table.h"
#include "lib/command_registry.h"
#include "lib/command_runtime_plugin.h"
#include "lib/context_thread.h"
#include "lib/second_instance.h"
#include "lib/setup_app.h"
#include "shell/log_plugin.h"
#include "shell/opener_plugin.h"
#include "shell/single_instance.h"
#include "shell/window_plugin.h"
#include "shell/window_state_store.h"
#include "windows/exit.h"

#include <memory>
#include <optional>

namespace palvo {

namespace {

// Windows whose state is restored only when the program asks for it.
std::vector<std::string> windows_not_restored_automatically()
{
    return { "main", "easy-mode" };
}

shell::AppConfig assemble(CommandRegistry const& registry)
{
    shell::AppConfig config;
    config.plugins.push_back(std::make_unique<shell::SingleInstancePlugin>(on_second_instance));
    config.plugins.push_back(std::make_unique<shell::WindowStatePlugin>(
        shell::StateFlags::All, windows_not_restored_automatically()));
    config.plugins.push_back(std::make_unique<shell::LogPlugin>());
    config.setup = setup_app;
    config.on_session_end = windows::prepare_windows_for_exit; // logging out quits as Quit does
    config.plugins.push_back(std::make_unique<shell::OpenerPlugin>());
    config.plugins.push_back(std::make_unique<shell::WindowPlugin>());
    config.invoke_handler = registry.handle_invoke;
    // Last: its exit event comes after the window-state file is written.
    config.plugins.push_back(std::make_unique<CommandRuntimePlugin>(registry.runtime));
    return config;
}

void apply_context(shell::AppConfig& config, config::AppContext context)
{
    config.identity = context.configuration.identity;
    config.windows = context.configuration.windows;
    config.assets = config::make_asset_server(context.assets);
    config.permission = config::make_command_permission(std::move(context.grants));
    config.page_scripts = std::move(context.global_api_scripts);
    config.default_icon_rgba = std::move(context.default_icon_rgba);
}

config::AppContext build_context_or_exit(config::FrontendAssetTable assets)
{
    std::optional<config::AppContext> context;
    auto built = run_on_context_thread([&]() -> Expected<void> {
        context = config::build_app_context(assets);
        return {};
    });
    if (!built)
        fatal_exit(built.error().message);
    return std::move(*context);
}

} // namespace

shell::AppConfig build_shell_config(config::FrontendAssetTable assets)
{
    // The registry's signatures and constants are not read again once it is built.
    auto config = assemble(register_commands());
    apply_context(config, build_context_or_exit(assets));
    return config;
}

int run(config::FrontendAssetTable assets, ShellRunner const& run_shell)
{
    install_terminate_handler();
    return run_shell(build_shell_config(assets));
}

} // namespace palvo
