#pragma once

#include "shell/plugin.h"

#include <string_view>

namespace palvo::shell {

// The event that tells a page its own window gained (payload true) or lost (false) the focus.
inline constexpr std::string_view window_focus_event = "palvo/window/focus-changed";

// UI thread only. The page's view of its own window: "cursor_position" answers the
// pointer's screen position as {"x","y"} in the calling window's physical pixels,
// "is_focused" whether the calling window has the focus; each window's focus changes
// go to that window's pages alone.
class WindowPlugin final : public Plugin {
public:
    std::string_view name() const override { return "window"; }
    Expected<void> initialize(App&) override;
    void on_window_created(Window&) override;
    bool handle_command(std::string_view command, Invocation&) override;

private:
    App* m_app { nullptr };
};

} // namespace palvo::shell
