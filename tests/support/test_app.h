#pragma once

#include "base/locked.h"
#include "shell/app.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace palvo::testing {

// A minimal application handle for back-end tests: no windows, an environment of
// its own, and a journal of the events emitted, which can be made to fail.
class TestApp final : public shell::App {
public:
    struct EmittedEvent {
        std::string event;
        std::string payload_json;
        bool operator==(EmittedEvent const&) const = default;
    };

    TestApp();
    explicit TestApp(std::map<std::string, std::string> environment);

    shell::AppIdentity const& identity() const override { return m_identity; }
    void post_to_ui_thread(shell::UiTask) override;
    bool is_ui_thread() const override { return false; }
    shell::Window* window(std::string_view) override { return nullptr; }
    std::vector<shell::Window*> windows() override { return {}; }
    Expected<shell::Window*> create_window(shell::WindowDefinition const&) override;
    void exit(int status) override { m_exit_status = status; }

    // Every emission is journaled; while failing, each also fails with this text.
    void fail_emissions(std::optional<std::string> message);
    std::vector<EmittedEvent> emitted() const;
    std::vector<std::string> emitted_names() const;
    void clear_emitted();

protected:
    Expected<void> emit_impl(std::string_view event, std::string payload_json) override;
    std::optional<std::string> environment_variable(char const* name) const override;

private:
    shell::AppIdentity m_identity;
    std::map<std::string, std::string> m_environment;
    Locked<std::vector<EmittedEvent>> m_emitted;
    Locked<std::optional<std::string>> m_emission_failure;
    std::optional<int> m_exit_status;
};

} // namespace palvo::testing
