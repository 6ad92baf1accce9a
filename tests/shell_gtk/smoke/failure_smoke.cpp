// The two fatal ends of start-up, one per run: "plugin" makes a plugin's
// initialization fail, "setup" makes the setup hook fail. Either way the shell
// must end the process itself with status 101; reaching the end of main() is
// the failure. expect_fatal.cmake checks the status and the text.
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/run_app.h"
#include "shell/plugin.h"

#include <cstdio>
#include <string_view>

namespace {

using palvo::Expected;
using namespace palvo::shell;

class FailingPlugin final : public Plugin {
public:
    std::string_view name() const override { return "failing"; }
    Expected<void> initialize(App&) override { return std::unexpected(palvo::Error { "the lock is held" }); }
};

} // namespace

int main(int argc, char** argv)
{
    std::string_view scenario = argc > 1 ? argv[1] : "";
    AppConfig config;
    config.identity = { "Smoke", "smoke", "1.2.3", "ca.brenic.palvo.smoke" };
    if (scenario == "plugin")
        config.plugins.push_back(std::make_unique<FailingPlugin>());
    config.setup
        = [](App&) -> Expected<void> { return std::unexpected(palvo::Error { "database is locked" }); };
    int status = palvo::shell::gtk::run_app(std::move(config));
    std::fprintf(stderr, "failure_smoke: run_app returned %d\n", status);
    return 0;
}
