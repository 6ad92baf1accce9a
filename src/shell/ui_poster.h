#pragma once

#include "base/error.h"
#include "base/locked.h"

#include <functional>
#include <memory>

namespace palvo::shell {

using UiTask = std::move_only_function<void()>;

// Any thread; synchronises itself. The way back to the UI thread for a thread that
// may outlive the application: shared by whoever holds it, it posts while the loop
// runs and refuses once the loop has ended ("the event loop has ended"); a task still
// queued then is dropped, not run.
class UiPoster {
public:
    explicit UiPoster(std::function<void(UiTask)> post);

    Expected<void> post(UiTask);
    // Refuses every later post and drops what is still queued. UI thread.
    void close();

private:
    std::shared_ptr<Locked<bool>> m_open;
    std::function<void(UiTask)> m_post; // never called once closed
};

} // namespace palvo::shell
