// A windowless App that records events, for tests below the window layer.
#include "support/recording_app.h"

namespace palvo::testing {

RecordingApp::RecordingApp()
    : m_identity { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" }
{ }

// Setting a name a second time replaces its earlier value.
void RecordingApp::set_environment_variable(std::string name, std::string value)
{
    m_environment.insert_or_assign(std::move(name), std::move(value));
}

Expected<shell::Window*> RecordingApp::create_window(shell::WindowDefinition const&)
{
    return std::unexpected(Error { "the recording app has no windows" });
}

Expected<void> RecordingApp::emit_impl(std::string_view event, std::string payload_json)
{
    EmittedEvent emitted { std::string(event), std::move(payload_json) };
    // The observer runs first, while events() still lacks this event; the move into the list has
    // to come after it, or it would see emptied strings.
    if (m_observer)
        m_observer(emitted);
    m_events.push_back(std::move(emitted));
    return {};
}

// Looks only in the map the test filled; a name that was not set gives nullopt, while one set to
// an empty string gives that string.
std::optional<std::string> RecordingApp::environment_variable(char const* name) const
{
    auto found = m_environment.find(name);
    if (found == m_environment.end())
        return std::nullopt;
    return found->second;
}

} // namespace palvo::testing
