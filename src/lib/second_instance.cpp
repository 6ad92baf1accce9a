// What the running instance does when a second launch hands over.
#include "lib/second_instance.h"

#include "base/log.h"
#include "lib/log_target.h"
#include "windows/main_window.h"

namespace palvo {

void on_second_instance(shell::App& app, std::vector<std::string> const&, std::string const&)
{
    if (auto revealed = windows::reveal_main_window(app); !revealed)
        log::warn(log_target, "Failed to show main window after single-instance request: {}",
            revealed.error().message);
}

} // namespace palvo
