// The refusable post: an open flag checked when a task is posted and again on the
// UI thread before it runs, so nothing reaches an application whose loop is over.
#include "shell/ui_poster.h"

namespace palvo::shell {

UiPoster::UiPoster(std::function<void(UiTask)> post)
    : m_open(std::make_shared<Locked<bool>>(true))
    , m_post(std::move(post))
{ }

Expected<void> UiPoster::post(UiTask task)
{
    return m_open->with_lock([&](bool open) -> Expected<void> {
        if (!open)
            return std::unexpected(Error { "the event loop has ended" });
        // Under the lock, so that close() cannot slip between the check and the post.
        m_post([open_flag = m_open, task = std::move(task)]() mutable {
            if (open_flag->with_lock([](bool still_open) { return still_open; }))
                task();
        });
        return {};
    });
}

void UiPoster::close()
{
    m_open->with_lock([](bool& open) { open = false; });
}

} // namespace palvo::shell
