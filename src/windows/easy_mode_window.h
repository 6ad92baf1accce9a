#pragma once

#include "base/error.h"

#include <span>
#include <string_view>

namespace palvo::shell {
class App;
class Window;
struct WindowDefinition;
struct WindowEvent;
} // namespace palvo::shell

// UI thread only. The easy-mode window, built on first use from its definition.
namespace palvo::windows {

inline constexpr std::string_view easy_mode_window_label = "easy-mode";

// The window labelled "easy-mode", built from the configured definitions when it does
// not exist yet ("Easy mode window config not found" without one); a new window gets
// on_easy_mode_window_event as its handler, so each window has it once.
Expected<shell::Window*> ensure_easy_mode_window(shell::App&);
Expected<shell::Window*> ensure_easy_mode_window(
    shell::App&, std::span<shell::WindowDefinition const> definitions);

// The easy-mode window's event handler: a scale change re-applies the placement at the
// new scale (a failure only logged); every other event is ignored.
void on_easy_mode_window_event(shell::App&, shell::Window&, shell::WindowEvent const&);

} // namespace palvo::windows
