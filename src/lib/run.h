#pragma once

namespace palvo {

// Configures and starts the application; returns the exit status.
int run();

} // namespace palvo
