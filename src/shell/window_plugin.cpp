// The window plugin: the two questions a page asks about its own window, and the
// focus changes sent to that window's pages only (another window's page never
// hears them). Both answers are read at the call, never cached.
#include "shell/window_plugin.h"

#include "base/log.h"
#include "shell/app.h"
#include "shell/invocation.h"
#include "shell/log_target.h"
#include "shell/window.h"

#include <nlohmann/json.hpp>

namespace palvo::shell {

Expected<void> WindowPlugin::initialize(App& app)
{
    m_app = &app;
    return {};
}

void WindowPlugin::on_window_created(Window& window)
{
    if (!m_app)
        return;
    window.add_event_handler([app = m_app, label = window.label()](WindowEvent const& event) {
        if (event.kind != WindowEventKind::Focused && event.kind != WindowEventKind::Blurred)
            return;
        auto payload = event.kind == WindowEventKind::Focused ? "true" : "false";
        if (auto sent = app->emit_to(label, window_focus_event, payload); !sent)
            log::warn(log_target, "failed to send the focus change of {}: {}", label, sent.error().message);
    });
}

bool WindowPlugin::handle_command(std::string_view command, Invocation& invocation)
{
    if (command != "cursor_position" && command != "is_focused")
        return false;
    if (!invocation.window) {
        invocation.reply.reject_text("the calling window is gone");
        return true;
    }
    if (command == "is_focused") {
        auto focused = invocation.window->is_focused();
        if (focused)
            invocation.reply.resolve(*focused ? "true" : "false");
        else
            invocation.reply.reject_text(focused.error().message);
        return true;
    }
    auto position = invocation.window->cursor_position();
    if (position)
        invocation.reply.resolve(
            nlohmann::ordered_json { { "x", position->x }, { "y", position->y } }.dump());
    else
        invocation.reply.reject_text(position.error().message);
    return true;
}

} // namespace palvo::shell
