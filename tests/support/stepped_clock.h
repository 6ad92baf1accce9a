#pragma once

#include "base/clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

namespace palvo::testing {

// Any thread. A clock that moves only when the test steps it: what the code under test
// waits for happens at a step, never at a moment of the machine's own time. A thread
// still asleep on it when it dies is woken first.
class SteppedClock final : public Clock {
public:
    SteppedClock() = default;
    ~SteppedClock() override;
    SteppedClock(SteppedClock const&) = delete;
    SteppedClock& operator=(SteppedClock const&) = delete;

    time_point now() const override;
    void wait_until(
        std::unique_lock<std::mutex>& lock, std::condition_variable& wake, time_point until) override;

    // Moves the time on and wakes every thread waiting on this clock.
    void advance(duration step);
    // Returns once `wait` has passed on this clock: a sleep for the thread under test.
    void sleep_for(duration wait);
    // Waits (ten seconds at most) until a thread waits on this clock until `until` and
    // has looked at the time since the last step; false when none did.
    bool wait_for_sleeper(time_point until);

private:
    struct Sleeper {
        std::mutex* mutex; // with its condition variable; none for sleep_for
        std::condition_variable* wake;
        time_point until;
        std::uint64_t step;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_stepped; // what sleep_for waits on
    std::condition_variable m_sleepers_changed;
    time_point m_now {};
    std::uint64_t m_steps { 0 };
    std::list<Sleeper> m_sleepers;
};

} // namespace palvo::testing
