// Start-up: placeholder until the shell lands.
#include "lib/run.h"

namespace palvo {

int run()
{
    return 0;
}

} // namespace palvo
