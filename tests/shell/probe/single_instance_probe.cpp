// Runs the single-instance guard on the fake shell as a real process would. Prints
// "first" (listening), "alone" (lock taken, nobody listening) or "failed <text>", then
// one JSON line {"cwd", "args"} per hand-over; a hand-over with "--quit" ends it with 0.
// A second launch prints nothing: the guard ends it with status 0 during start().
#include "shell/fake/fake_shell.h"
#include "shell/single_instance.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>

using namespace palvo::shell;

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    auto plugin = std::make_unique<SingleInstancePlugin>(
        [](App& app, std::vector<std::string> args, std::string cwd) {
            std::cout << nlohmann::json { { "cwd", cwd }, { "args", args } }.dump() << std::endl;
            if (std::ranges::find(args, "--quit") != args.end())
                app.exit(0);
        });
    auto* guard = plugin.get();
    AppConfig config;
    config.identity = { "Palvo", "palvo", "1.0.0", "ca.brenic.palvo" };
    config.plugins.push_back(std::move(plugin));
    fake::FakeShell shell(std::move(config));
    if (auto const* runtime = std::getenv("XDG_RUNTIME_DIR"))
        shell.app().set_environment("XDG_RUNTIME_DIR", runtime);

    auto started = shell.start();
    if (!started) {
        std::cout << "failed " << started.error().message << std::endl;
        return 101;
    }
    std::cout << (guard->listening() ? "first" : "alone") << std::endl;
    // Bounded, so that a probe a broken test left behind ends by itself.
    shell.app().run_until([&] { return shell.app().exit_status().has_value(); }, std::chrono::seconds(60));
    return shell.app().exit_status().value_or(2);
}
