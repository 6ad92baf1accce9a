/*
 * Answers an application's questions from fixed data and from the environment map given at
 * construction, so a plugin can start without a real shell. Tasks posted to the UI thread pass
 * straight to the caller's function, which decides whether and where they run. Emissions report
 * success and leave no trace, and asking for a window gives an error.
 */
#pragma once

#include "shell/app.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace palvo::testing {

// Just enough of an application for a plugin's start: identity and environment. Posted
// tasks go to `post` (by default they are dropped); there are no windows.
class StubApp final : public shell::App {
public:
    using Post = std::function<void(shell::UiTask)>;

    explicit StubApp(
        std::map<std::string, std::string> environment, Post post = [](shell::UiTask) {})
        : m_environment(std::move(environment))
        , m_post(std::move(post))
    { }

    shell::AppIdentity const& identity() const override { return m_identity; }
    // Runs on the posting thread, so a Post that keeps tasks for later must do its own locking if
    // several threads post.
    void post_to_ui_thread(shell::UiTask task) override { m_post(std::move(task)); }
    // True on whichever thread asks, so code that checks for the UI thread takes its direct path.
    bool is_ui_thread() const override { return true; }
    shell::Window* window(std::string_view) override { return nullptr; }
    std::vector<shell::Window*> windows() override { return {}; }
    Expected<shell::Window*> create_window(shell::WindowDefinition const&) override
    {
        return std::unexpected(Error { "no windows here" });
    }
    void exit(int) override { }

protected:
    Expected<void> emit_impl(std::string_view, std::string) override { return {}; }
    Expected<void> emit_to_impl(std::string_view, std::string_view, std::string) override { return {}; }
    std::optional<std::string> environment_variable(char const* name) const override
    {
        auto found = m_environment.find(name);
        return found == m_environment.end() ? std::nullopt : std::optional(found->second);
    }

private:
    shell::AppIdentity m_identity { "Palvo", "palvo", "0.1.0", "ca.brenic.palvo" };
    std::map<std::string, std::string> m_environment;
    Post m_post;
};

} // namespace palvo::testing
