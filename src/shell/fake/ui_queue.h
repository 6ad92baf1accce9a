#pragma once

#include "shell/app.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace palvo::shell::fake {

// The fake UI thread's queue. Any thread may post; the test thread pumps.
// Synchronises itself (a plain mutex, because waiting needs its condition).
class UiQueue {
public:
    void post(UiTask);

    // Runs queued tasks, also those they post, until none is left; returns how many ran.
    std::size_t run_pending();

    // Waits until a task is queued or the deadline passes; true when one is queued.
    bool wait_for_task(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<UiTask> m_tasks;
};

} // namespace palvo::shell::fake
