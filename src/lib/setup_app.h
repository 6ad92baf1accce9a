#pragma once

#include "base/error.h"

#include <functional>
#include <span>
#include <string_view>

namespace palvo::shell {
class App;
}

namespace palvo {

using SetupStep = std::function<Expected<void>(shell::App&)>;

// The setup step, once on the UI thread when the event loop is first ready:
// the diagnostics record, then the database, the settings service and the windows.
Expected<void> setup_app(shell::App&);

// Writes the diagnostics record, then runs the steps in order; the first error ends it.
Expected<void> run_setup_steps(shell::App&, std::span<SetupStep const>);

} // namespace palvo
