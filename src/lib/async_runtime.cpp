// The async runtime: a thread pool of one worker per logical processor, created the
// first time a task or project command runs.
#include "lib/async_runtime.h"

#include "base/run_guarded.h"
#include "lib/log_target.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <thread>

namespace palvo {

struct AsyncRuntime::Pool {
    explicit Pool(std::size_t workers)
        : threads(workers)
    { }
    asio::thread_pool threads;
};

AsyncRuntime::AsyncRuntime(std::size_t workers)
    : m_pool(std::make_unique<Pool>(workers))
    , m_workers(workers)
{ }

AsyncRuntime::~AsyncRuntime()
{
    m_pool->threads.join();
}

void AsyncRuntime::post(std::move_only_function<void()> task)
{
    asio::post(m_pool->threads, [task = std::move(task)]() mutable { run_guarded(log_target, task); });
}

AsyncRuntime& ensure_runtime()
{
    static AsyncRuntime runtime { std::max<std::size_t>(1, std::thread::hardware_concurrency()) };
    return runtime;
}

} // namespace palvo
