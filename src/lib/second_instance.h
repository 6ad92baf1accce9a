#pragma once

#include <string>
#include <vector>

namespace palvo::shell {
class App;
}

namespace palvo {

// A second launch handed over: bring the main window forward. The arguments and
// the working folder are ignored: a second launch never opens files or changes state.
void on_second_instance(shell::App&, std::vector<std::string> const& args, std::string const& cwd);

} // namespace palvo
