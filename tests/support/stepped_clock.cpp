// The stepped clock: the time is a number the test moves, and every step wakes each
// thread that waits on the clock so that it looks at the time again.
#include "support/stepped_clock.h"

#include <vector>

namespace palvo::testing {

using namespace std::chrono_literals;

SteppedClock::~SteppedClock()
{
    std::unique_lock lock { m_mutex };
    m_now = time_point::max();
    m_stepped.notify_all();
    m_sleepers_changed.wait(lock, [&] {
        for (auto const& sleeper : m_sleepers)
            if (!sleeper.mutex)
                return false;
        return true;
    });
}

Clock::time_point SteppedClock::now() const
{
    std::lock_guard lock { m_mutex };
    return m_now;
}

void SteppedClock::wait_until(
    std::unique_lock<std::mutex>& lock, std::condition_variable& wake, time_point until)
{
    std::list<Sleeper>::iterator entry;
    {
        // Checked and entered in one step: a step either comes before (and is seen
        // here) or finds this sleeper and notifies it once it waits.
        std::lock_guard guard { m_mutex };
        if (m_now >= until)
            return;
        entry = m_sleepers.insert(m_sleepers.end(), Sleeper { lock.mutex(), &wake, until, m_steps });
        m_sleepers_changed.notify_all();
    }
    wake.wait(lock);
    std::lock_guard guard { m_mutex };
    m_sleepers.erase(entry);
    m_sleepers_changed.notify_all();
}

void SteppedClock::advance(duration step)
{
    std::vector<Sleeper> woken;
    {
        std::lock_guard lock { m_mutex };
        m_now += step;
        ++m_steps;
        for (auto const& sleeper : m_sleepers)
            if (sleeper.mutex)
                woken.push_back(sleeper);
        m_stepped.notify_all();
    }
    // Under each sleeper's own mutex, so that the notification cannot fall between its
    // look at the time and its wait.
    for (auto const& sleeper : woken) {
        std::lock_guard lock { *sleeper.mutex };
        sleeper.wake->notify_all();
    }
}

void SteppedClock::sleep_for(duration wait)
{
    std::unique_lock lock { m_mutex };
    auto until = m_now + wait;
    auto entry = m_sleepers.insert(m_sleepers.end(), Sleeper { nullptr, nullptr, until, m_steps });
    while (m_now < until) {
        entry->step = m_steps; // it has seen this step and sleeps on
        m_sleepers_changed.notify_all();
        m_stepped.wait(lock);
    }
    m_sleepers.erase(entry);
    m_sleepers_changed.notify_all();
}

bool SteppedClock::wait_for_sleeper(time_point until)
{
    std::unique_lock lock { m_mutex };
    return m_sleepers_changed.wait_for(lock, 10s, [&] {
        for (auto const& sleeper : m_sleepers)
            if (sleeper.until == until && sleeper.step == m_steps)
                return true;
        return false;
    });
}

} // namespace palvo::testing
