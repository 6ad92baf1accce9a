// The steady clock behind the Clock interface.
#include "base/clock.h"

namespace palvo {

namespace {

class SteadyClock final : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
    void wait_until(
        std::unique_lock<std::mutex>& lock, std::condition_variable& wake, time_point until) override
    {
        wake.wait_until(lock, until);
    }
};

} // namespace

Clock& steady_clock()
{
    static Clock* const clock = new SteadyClock; // never destroyed: threads may read it at exit
    return *clock;
}

} // namespace palvo
