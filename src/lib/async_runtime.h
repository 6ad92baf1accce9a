#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace palvo {

// Any thread; synchronises itself. The pool of workers that runs the task and project
// commands: one worker per logical processor. Tasks are never awaited or cancelled;
// an exception in one is logged and stops there.
class AsyncRuntime {
public:
    explicit AsyncRuntime(std::size_t workers);
    ~AsyncRuntime(); // finishes the running tasks and joins the workers
    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    void post(std::move_only_function<void()> task);
    std::size_t workers() const { return m_workers; }

private:
    struct Pool;
    std::unique_ptr<Pool> m_pool;
    std::size_t m_workers;
};

// The process's runtime, made on first use.
AsyncRuntime& ensure_runtime();

} // namespace palvo
