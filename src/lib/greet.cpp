// The greeting command: no page calls it; it proves the command channel end to end.
#include "lib/greet.h"

#include <fmt/format.h>

namespace palvo {

std::string greet(std::string name)
{
    return fmt::format("Hello, {}! Welcome to Palvo.", name);
}

} // namespace palvo
