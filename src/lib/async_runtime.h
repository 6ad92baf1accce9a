#pragma once

#include "base/locked.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace palvo {

// Any thread; synchronises itself. The pool of workers that runs the task and project
// commands: one worker per logical processor, started by the first post. Tasks are not
// awaited one by one; an exception in one is logged and stops there. A task may be started
// on another thread instead (a database connection's own); the runtime still counts it
// as its own until it ends. Its owner stops it before anything its tasks reach goes.
class AsyncRuntime {
public:
    explicit AsyncRuntime(std::size_t workers);
    ~AsyncRuntime(); // stops it
    AsyncRuntime(AsyncRuntime const&) = delete;
    AsyncRuntime& operator=(AsyncRuntime const&) = delete;

    using Task = std::move_only_function<void()>;
    // Gives true when it took the task over and started it on a thread of its own choice.
    using Starter = std::function<bool(Task&)>;

    // A task posted once it is stopped is dropped.
    void post(Task task);
    // The same, but `start_elsewhere` is offered the task first; a worker runs it only when
    // that declines. Called under the runtime's lock: it must not post.
    void post(Task task, Starter const& start_elsewhere);
    // Runs the tasks already posted to their end (those started elsewhere too) and joins
    // the workers; later posts are dropped. Waits no longer than those tasks take.
    void stop();
    std::size_t workers() const { return m_workers; }

    struct Running; // the count of tasks not yet ended

private:
    struct Pool;
    struct State {
        std::unique_ptr<Pool> pool; // none before the first post
        bool stopped { false };
    };
    Locked<State> m_state;
    std::shared_ptr<Running> m_running;
    std::size_t m_workers;
};

// One worker per logical processor, at least one.
std::size_t runtime_workers();

} // namespace palvo
