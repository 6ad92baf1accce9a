#pragma once

#include "base/error.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace palvo {

inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

using ContextJob = std::function<Expected<void>()>;

// Runs the job on a new thread with the given stack and waits for it. Fails with
// "unable to create thread with 8MiB stack: {}" when the thread cannot be made,
// and with the job's error (an exception becomes one) when the job fails.
Expected<void> run_on_context_thread(ContextJob job, std::size_t stack_size = context_thread_stack_size);

} // namespace palvo
