// What the running instance does when a second launch hands over.
#include "lib/second_instance.h"

#include "base/log.h"
#include "windows/main_window.h"

namespace palvo {

void on_second_instance(shell::App& app, std::vector<std::string> const&, std::string const&)
{
    if (auto revealed = windows::reveal_main_window(app); !revealed)
        log::warn("palvo_lib", "Failed to show main window after single-instance request: {}",
            revealed.error().message);
}

} // namespace palvo
