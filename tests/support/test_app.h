#pragma once

#include "base/locked.h"
#include "shell/app.h"

#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace palvo::testing {

// The smallest application handle the command and event tests need: no windows,
// posted tasks queued until run_posted(), emissions recorded or refused on request.
class TestApp final : public shell::App {
public:
    TestApp();
    ~TestApp() override { end_ui_posts(); }

    shell::AppIdentity const& identity() const override { return m_identity; }
    void post_to_ui_thread(shell::UiTask) override;
    bool is_ui_thread() const override { return std::this_thread::get_id() == m_ui_thread; }
    shell::Window* window(std::string_view) override { return nullptr; }
    std::vector<shell::Window*> windows() override { return {}; }
    Expected<shell::Window*> create_window(shell::WindowDefinition const&) override;
    void exit(int status) override { m_exit_status = status; }

    // Runs the queued UI tasks on the calling thread; gives how many ran.
    std::size_t run_posted();
    // From now on every emission fails with this text (nullopt: emissions work again).
    void fail_emissions(std::optional<std::string> reason);
    // Event name and payload of every successful emission, in order.
    std::vector<std::pair<std::string, std::string>> emitted() const;

protected:
    Expected<void> emit_impl(std::string_view event, std::string payload_json) override;
    // There are no windows to send to.
    Expected<void> emit_to_impl(
        std::string_view label, std::string_view event, std::string payload_json) override;
    std::optional<std::string> environment_variable(char const*) const override { return std::nullopt; }

private:
    struct Emissions {
        std::optional<std::string> failure;
        std::vector<std::pair<std::string, std::string>> events;
    };

    shell::AppIdentity m_identity;
    std::thread::id m_ui_thread;
    Locked<std::deque<shell::UiTask>> m_posted;
    Locked<Emissions> m_emissions;
    std::optional<int> m_exit_status;
};

} // namespace palvo::testing
