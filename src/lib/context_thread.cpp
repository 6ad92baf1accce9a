// The dedicated thread that builds the application context: big stack, joined at once.
#include "lib/context_thread.h"

#include "base/run_guarded.h"
#include "base/system_error.h"

#include <fmt/format.h>

#include <pthread.h>

namespace palvo {

namespace {

// Lives on the caller's stack and is written by the new thread; the join keeps it alive for as
// long as that thread runs.
struct JobState {
    ContextJob job;
    Expected<void> result;
};

void* run_job(void* data)
{
    ::pthread_setname_np(::pthread_self(), "build-context");
    auto& state = *static_cast<JobState*>(data);
    // An exception that left a thread's start function would end the whole process, so it is
    // turned into an error here.
    try {
        state.result = state.job();
    } catch (...) {
        state.result = std::unexpected(
            Error { "building the application context failed: " + current_exception_text() });
    }
    return nullptr;
}

Error thread_error(int code)
{
    return Error { fmt::format("unable to create thread with 8MiB stack: {}", os_error_text(code)) };
}

} // namespace

Expected<void> run_on_context_thread(ContextJob job, std::size_t stack_size)
{
    JobState state { std::move(job), {} };
    pthread_attr_t attributes;
    if (int code = ::pthread_attr_init(&attributes))
        return std::unexpected(thread_error(code));
    // pthread calls return their error code. A refused stack size skips the creation, yet the
    // attributes are still destroyed.
    int code = ::pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread {};
    if (code == 0)
        code = ::pthread_create(&thread, &attributes, run_job, &state);
    ::pthread_attr_destroy(&attributes);
    if (code)
        return std::unexpected(thread_error(code));
    ::pthread_join(thread, nullptr);
    // Read only after the join, which makes the thread's write visible here.
    return state.result;
}

} // namespace palvo
