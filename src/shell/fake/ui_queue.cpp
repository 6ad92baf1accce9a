// The fake shell's stand-in for the GTK main loop: posted tasks wait here until
// the test thread pumps them, each run the way the real loop runs an idle source.
#include "shell/fake/ui_queue.h"

#include "base/run_guarded.h"
#include "shell/log_target.h"

namespace palvo::shell::fake {

void UiQueue::post(UiTask task)
{
    {
        std::lock_guard guard { m_mutex };
        m_tasks.push_back(std::move(task));
    }
    m_posted.notify_all();
}

std::size_t UiQueue::run_pending()
{
    std::size_t count = 0;
    for (;;) {
        UiTask task;
        {
            std::lock_guard guard { m_mutex };
            if (m_tasks.empty())
                return count;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        run_guarded(log_target, task);
        ++count;
    }
}

bool UiQueue::wait_for_task(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock { m_mutex };
    return m_posted.wait_until(lock, deadline, [&] { return !m_tasks.empty(); });
}

} // namespace palvo::shell::fake
