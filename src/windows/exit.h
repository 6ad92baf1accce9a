#pragma once

namespace palvo::shell {
class App;
}

namespace palvo::windows {

// UI thread only. The Quit path: readies the windows for the end of the process and
// asks the shell to exit with status 0. Never fails.
void prepare_windows_for_exit(shell::App&);

} // namespace palvo::windows
