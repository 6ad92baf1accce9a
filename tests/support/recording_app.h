#pragma once

#include "shell/app.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace palvo::testing {

// The smallest shell::App for back-end tests: no windows, environment variables
// you set, and every emitted event recorded in order.
class RecordingApp final : public shell::App {
public:
    struct EmittedEvent {
        std::string name;
        std::string payload_json;
    };

    RecordingApp();

    std::vector<EmittedEvent> const& events() const { return m_events; }
    void set_environment_variable(std::string name, std::string value);
    // Runs at each emission, before it is recorded: lets a test look at the world
    // as it was when the event went out.
    void on_emit(std::function<void(EmittedEvent const&)> observer) { m_observer = std::move(observer); }

    shell::AppIdentity const& identity() const override { return m_identity; }
    void post_to_ui_thread(shell::UiTask task) override { task(); }
    bool is_ui_thread() const override { return true; }
    shell::Window* window(std::string_view) override { return nullptr; }
    std::vector<shell::Window*> windows() override { return {}; }
    Expected<shell::Window*> create_window(shell::WindowDefinition const&) override;
    void exit(int) override { }

protected:
    Expected<void> emit_impl(std::string_view event, std::string payload_json) override;
    std::optional<std::string> environment_variable(char const* name) const override;

private:
    shell::AppIdentity m_identity;
    std::map<std::string, std::string> m_environment;
    std::vector<EmittedEvent> m_events;
    std::function<void(EmittedEvent const&)> m_observer;
};

} // namespace palvo::testing
