#pragma once

#include "lib/command_bodies.h"

namespace palvo {

// The bodies the product runs. A command whose body is not built yet stays empty,
// and the dispatcher then does not handle its name.
CommandBodies production_bodies();

} // namespace palvo
