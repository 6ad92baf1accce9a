#pragma once

#include "shell/app.h"

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace palvo::testing {

// One step of a smoke scenario: what it does, then what must hold once X11 has answered.
struct Step {
    std::string name;
    std::function<void()> action;
    std::function<bool()> done;
};

// UI thread only. Drives the steps one by one from a timer on the UI thread, each
// waiting (bounded) for its check; a step that does not happen ends the app with 1.
class Scenario {
public:
    Scenario(std::string program, shell::App& app, std::vector<Step> steps)
        : m_program(std::move(program))
        , m_app(app)
        , m_steps(std::move(steps))
    { }

    void start()
    {
        g_timeout_add(
            20, [](gpointer self) -> gboolean { return static_cast<Scenario*>(self)->tick(); }, this);
    }

    bool failed() const { return m_failed; }
    // Whether every step happened; the last one may have ended the loop before its check ran.
    bool finished()
    {
        if (m_index + 1 == m_steps.size() && m_started && m_steps[m_index].done())
            ++m_index;
        return m_index == m_steps.size();
    }

private:
    gboolean tick()
    {
        if (m_index == m_steps.size())
            return G_SOURCE_REMOVE;
        auto& step = m_steps[m_index];
        if (!m_started) {
            m_started = true;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            if (step.action)
                step.action();
        }
        if (step.done()) {
            ++m_index;
            m_started = false;
            return m_index == m_steps.size() ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
        }
        if (std::chrono::steady_clock::now() > m_deadline) {
            std::fprintf(stderr, "%s: step \"%s\" did not happen\n", m_program.c_str(), step.name.c_str());
            m_failed = true;
            m_app.exit(1);
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    std::string m_program;
    shell::App& m_app;
    std::vector<Step> m_steps;
    std::size_t m_index { 0 };
    bool m_started { false };
    bool m_failed { false };
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace palvo::testing
