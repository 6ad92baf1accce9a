#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// The time that timeouts and schedules are measured on: the steady clock in the program,
// a clock a test steps in tests.
namespace palvo {

class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;

    virtual time_point now() const = 0;
    // With `lock` held on the mutex that guards what `wake` announces: waits until `until`
    // has come on this clock or `wake` is notified, and may wake without either. The
    // caller checks its condition again, as after any condition variable wait.
    virtual void wait_until(
        std::unique_lock<std::mutex>& lock, std::condition_variable& wake, time_point until)
        = 0;
};

// std::chrono::steady_clock behind the interface; any thread.
Clock& steady_clock();

} // namespace palvo
