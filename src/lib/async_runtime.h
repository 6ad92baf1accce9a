#pragma once

#include "base/locked.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace palvo {

// Any thread; synchronises itself. The pool of workers that runs the task and project
// commands: one worker per logical processor, started by the first post. Tasks are not
// awaited one by one; an exception in one is logged and stops there. Its owner stops it
// before anything its tasks reach goes.
class AsyncRuntime {
public:
    explicit AsyncRuntime(std::size_t workers);
    ~AsyncRuntime(); // stops it
    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    // A task posted once it is stopped is dropped.
    void post(std::move_only_function<void()> task);
    // Runs the tasks already posted to their end and joins the workers; later posts are
    // dropped. Waits no longer than those tasks take.
    void stop();
    std::size_t workers() const { return m_workers; }

private:
    struct Pool;
    struct State {
        std::unique_ptr<Pool> pool; // none before the first post
        bool stopped { false };
    };
    Locked<State> m_state;
    std::size_t m_workers;
};

// One worker per logical processor, at least one.
std::size_t runtime_workers();

} // namespace palvo
