// The async runtime: a thread pool of one worker per logical processor, created the
// first time a task or project command runs and drained when its owner stops it.
#include "lib/async_runtime.h"

#include "base/run_guarded.h"
#include "lib/log_target.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

namespace palvo {

struct AsyncRuntime::Pool {
    explicit Pool(std::size_t workers)
        : threads(workers)
    { }
    asio::thread_pool threads;
};

AsyncRuntime::AsyncRuntime(std::size_t workers)
    : m_workers(workers)
{ }

AsyncRuntime::~AsyncRuntime()
{
    stop();
}

void AsyncRuntime::post(std::move_only_function<void()> task)
{
    m_state.with_lock([&](State& state) {
        if (state.stopped)
            return; // the task dies here, unrun
        if (!state.pool)
            state.pool = std::make_unique<Pool>(m_workers);
        asio::post(
            state.pool->threads, [task = std::move(task)]() mutable { run_guarded(log_target, task); });
    });
}

void AsyncRuntime::stop()
{
    auto pool = m_state.with_lock([](State& state) {
        state.stopped = true;
        return std::move(state.pool);
    });
    // Outside the lock: a task that posts meanwhile is dropped rather than waiting on it.
    if (pool)
        pool->threads.join();
}

std::size_t runtime_workers()
{
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

} // namespace palvo
