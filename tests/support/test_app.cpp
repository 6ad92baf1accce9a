// A minimal application handle for tests that need no windows.
#include "support/test_app.h"

#include <fmt/format.h>

namespace palvo::testing {

// The thread that constructs the app counts as the UI thread from then on.
TestApp::TestApp()
    : m_identity { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" }
    , m_ui_thread(std::this_thread::get_id())
{ }

// Queues the task even when the caller is on the UI thread already, so nothing runs inside the
// posting call.
void TestApp::post_to_ui_thread(shell::UiTask task)
{
    m_posted.with_lock([&](auto& queue) { queue.push_back(std::move(task)); });
}

Expected<shell::Window*> TestApp::create_window(shell::WindowDefinition const&)
{
    return std::unexpected(Error { "the test application has no windows" });
}

std::size_t TestApp::run_posted()
{
    std::size_t count = 0;
    while (true) {
        // Takes one task at a time and runs it after the lock is released, so a task may itself
        // post. What it posts runs in the same call: one queued task that posts a second gives a
        // count of 2.
        auto task = m_posted.with_lock([](auto& queue) -> std::optional<shell::UiTask> {
            if (queue.empty())
                return std::nullopt;
            auto front = std::move(queue.front());
            queue.pop_front();
            return front;
        });
        if (!task)
            return count;
        (*task)();
        ++count;
    }
}

void TestApp::fail_emissions(std::optional<std::string> reason)
{
    m_emissions.with_lock([&](Emissions& emissions) { emissions.failure = std::move(reason); });
}

std::vector<std::pair<std::string, std::string>> TestApp::emitted() const
{
    return m_emissions.with_lock([](Emissions const& emissions) { return emissions.events; });
}

Expected<void> TestApp::emit_impl(std::string_view event, std::string payload_json)
{
    return m_emissions.with_lock([&](Emissions& emissions) -> Expected<void> {
        // The refusal is checked under the same lock as the append, so a refused emission never
        // shows up in emitted().
        if (emissions.failure)
            return std::unexpected(Error { *emissions.failure });
        emissions.events.emplace_back(std::string(event), std::move(payload_json));
        return {};
    });
}

// Fails whatever fail_emissions() was given, and records nothing.
Expected<void> TestApp::emit_to_impl(std::string_view label, std::string_view, std::string)
{
    return std::unexpected(Error { fmt::format("window {} not found", label) });
}

} // namespace palvo::testing
