#pragma once

#include "base/error.h"
#include "settings/settings.h"
#include "shell/window.h"

namespace palvo::shell {
class App;
}

namespace palvo::windows {

// The pages' background of each scheme (the style sheet's --background), in sRGB.
inline constexpr shell::RgbColor light_page_background { 0xff, 0xff, 0xff }; // oklch(100% 0 0)
inline constexpr shell::RgbColor dark_page_background { 0x0a, 0x0a, 0x0a }; // oklch(14.5% 0 0)

// The page's background for the theme; "system" is dark when the desktop prefers dark.
shell::RgbColor page_background(settings::Theme, bool desktop_prefers_dark);

// UI thread only. Gives the main window's web view the stored theme's page background,
// so that the window shows no other colour before its page first paints. A settings file
// that cannot be read leaves the web view's own; the start reports that file later.
// Fails with the shell's text.
Expected<void> apply_main_window_background(shell::App&, shell::Window& main);

} // namespace palvo::windows
