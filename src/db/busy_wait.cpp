// The busy wait: the delays SQLite's own timeout uses, with a way to give up early.
#include "db/busy_wait.h"

#include <algorithm>
#include <array>
#include <thread>

namespace palvo::db {

namespace {

using std::chrono::milliseconds;

constexpr std::array<milliseconds, 12> delays { milliseconds(1), milliseconds(2), milliseconds(5),
    milliseconds(10), milliseconds(15), milliseconds(20), milliseconds(25), milliseconds(25),
    milliseconds(25), milliseconds(50), milliseconds(50), milliseconds(100) };

// How long the tries so far have slept.
milliseconds slept(int tries)
{
    milliseconds total { 0 };
    for (int index = 0; index < tries; ++index)
        total += delays[std::min<std::size_t>(static_cast<std::size_t>(index), delays.size() - 1)];
    return total;
}

} // namespace

int BusyWait::handler(void* busy_wait, int tries)
{
    auto const& wait = *static_cast<BusyWait const*>(busy_wait);
    if (wait.give_up && wait.give_up->load())
        return 0;
    auto waited = slept(tries);
    if (waited >= wait.timeout)
        return 0;
    auto delay = delays[std::min<std::size_t>(static_cast<std::size_t>(tries), delays.size() - 1)];
    std::this_thread::sleep_for(std::min(delay, wait.timeout - waited));
    return 1;
}

} // namespace palvo::db
