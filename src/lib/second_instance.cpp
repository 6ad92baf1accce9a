// What the running instance does when a second launch hands over.
#include "lib/second_instance.h"

namespace palvo {

void on_second_instance(shell::App&, std::vector<std::string> const&, std::string const&)
{
    // Revealing the main window joins here with the main-window behaviours.
}

} // namespace palvo
