#pragma once

#include <cstdint>

namespace palvo {

// A project's row id. Declared here, in the lowest layer, because two layers that may not
// include each other hold it: tasks (a task's memberships) and settings (the project order).
using ProjectId = std::int64_t;

} // namespace palvo
