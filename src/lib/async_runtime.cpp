// The async runtime: a thread pool of one worker per logical processor, created the
// first time a task or project command runs and drained when its owner stops it.
#include "lib/async_runtime.h"

#include "base/run_guarded.h"
#include "lib/log_target.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace palvo {

struct AsyncRuntime::Pool {
    explicit Pool(std::size_t workers)
        : threads(workers)
    { }
    asio::thread_pool threads;
};

struct AsyncRuntime::Running {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t count { 0 };

    void end()
    {
        {
            std::lock_guard lock { mutex };
            --count;
        }
        ended.notify_all();
    }
    void wait_for_none()
    {
        std::unique_lock lock { mutex };
        ended.wait(lock, [&] { return count == 0; });
    }
};

namespace {

// Counts its task as running from its making until it dies, whether it ran or not.
class Counted {
public:
    explicit Counted(std::shared_ptr<AsyncRuntime::Running> running);
    Counted(Counted&& other) noexcept = default;
    Counted& operator=(Counted&&) = delete;
    ~Counted();

private:
    std::shared_ptr<AsyncRuntime::Running> m_running;
};

} // namespace

AsyncRuntime::AsyncRuntime(std::size_t workers)
    : m_running(std::make_shared<Running>())
    , m_workers(workers)
{ }

AsyncRuntime::~AsyncRuntime()
{
    stop();
}

Counted::Counted(std::shared_ptr<AsyncRuntime::Running> running)
    : m_running(std::move(running))
{
    std::lock_guard lock { m_running->mutex };
    ++m_running->count;
}

Counted::~Counted()
{
    if (m_running) // not moved from
        m_running->end();
}

void AsyncRuntime::post(Task task)
{
    post(std::move(task), nullptr);
}

void AsyncRuntime::post(Task task, Starter const& start_elsewhere)
{
    m_state.with_lock([&](State& state) {
        if (state.stopped)
            return; // the task dies here, unrun
        Task counted = [counted = Counted { m_running }, task = std::move(task)]() mutable {
            run_guarded(log_target, task);
        };
        if (start_elsewhere && start_elsewhere(counted))
            return;
        if (!state.pool)
            state.pool = std::make_unique<Pool>(m_workers);
        asio::post(state.pool->threads, std::move(counted));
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
    m_running->wait_for_none();
}

std::size_t runtime_workers()
{
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

} // namespace palvo
