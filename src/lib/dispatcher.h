#pragma once

#include "lib/command_bodies.h"

#include <memory>

namespace palvo::shell {
struct Invocation;
}

namespace palvo {

class AsyncRuntime;

// UI thread. Matches the name exactly among the commands whose body is present. For a
// match it takes the invocation over, answers it (sync) or starts the runtime task that
// will (async) on the runtime, and returns true; every handled call is answered exactly once. For
// another name it leaves the invocation untouched and returns false.
bool handle_invoke(
    std::shared_ptr<CommandBodies const> const& bodies, AsyncRuntime& runtime, shell::Invocation& invocation);

} // namespace palvo
