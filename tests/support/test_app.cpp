// The tests' application handle: just enough of shell::App for the back end.
#include "support/test_app.h"

namespace palvo::testing {

TestApp::TestApp()
    : TestApp(std::map<std::string, std::string> {})
{ }

TestApp::TestApp(std::map<std::string, std::string> environment)
    : m_identity { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" }
    , m_environment(std::move(environment))
{ }

void TestApp::post_to_ui_thread(shell::UiTask task)
{
    task();
}

Expected<shell::Window*> TestApp::create_window(shell::WindowDefinition const&)
{
    return std::unexpected(Error { "the test application has no windows" });
}

void TestApp::fail_emissions(std::optional<std::string> message)
{
    m_emission_failure.with_lock([&](auto& failure) { failure = std::move(message); });
}

std::vector<TestApp::EmittedEvent> TestApp::emitted() const
{
    return m_emitted.with_lock([](auto const& emitted) { return emitted; });
}

std::vector<std::string> TestApp::emitted_names() const
{
    std::vector<std::string> names;
    for (auto const& event : emitted())
        names.push_back(event.event);
    return names;
}

void TestApp::clear_emitted()
{
    m_emitted.with_lock([](auto& emitted) { emitted.clear(); });
}

Expected<void> TestApp::emit_impl(std::string_view event, std::string payload_json)
{
    m_emitted.with_lock([&](auto& emitted) {
        emitted.push_back({ std::string(event), std::move(payload_json) });
    });
    auto failure = m_emission_failure.with_lock([](auto const& failure) { return failure; });
    if (failure)
        return std::unexpected(Error { *failure });
    return {};
}

std::optional<std::string> TestApp::environment_variable(char const* name) const
{
    auto found = m_environment.find(name);
    if (found == m_environment.end())
        return std::nullopt;
    return found->second;
}

} // namespace palvo::testing
