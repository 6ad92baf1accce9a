#pragma once

#include "base/error.h"
#include "settings/easy_mode_settlement.h"
#include "shell/desktop.h"

#include <cstdint>
#include <optional>
#include <string>

namespace palvo::shell {
class App;
class Window;
} // namespace palvo::shell

// UI thread only. The easy-mode window's two visibility modes: attached to the desktop
// (a child of its desktop window, rounded) or stuck to top (a pop-up the shell keeps
// above the others), the fallback from the first to the second, and the native steps
// both take. Every operation gives nothing or a plain error text.
namespace palvo::windows {

using settings::EasyModeVisibilityMode;

inline constexpr char const* skip_attach_variable = "PALVO_SKIP_EASY_MODE_ATTACH";

struct AttachmentOutcome {
    std::optional<std::string> last_error; // the failed attachment's text, after a fallback
    EasyModeVisibilityMode effective_visibility_mode { EasyModeVisibilityMode::DesktopAttached };
    bool is_desktop_attachment_fallback { false };
    bool operator==(AttachmentOutcome const&) const = default;
};

// round(scale x 22), half away from zero, saturated to i32, NaN giving 0.
std::int32_t corner_radius(double scale);

// On a native handle.
Expected<void> show_without_activation(shell::Desktop&, shell::NativeHandle);
Expected<void> set_position_in_parent(shell::Desktop&, shell::NativeHandle, std::int32_t x, std::int32_t y);
Expected<void> set_bounds_in_parent(shell::Desktop&, shell::NativeHandle, std::int32_t x, std::int32_t y,
    std::int32_t width, std::int32_t height);
Expected<void> set_rounded_region(shell::Desktop&, shell::NativeHandle, std::int32_t radius);
Expected<void> detach_from_desktop(shell::Desktop&, shell::NativeHandle);

// On the shell's window.
Expected<shell::NativeHandle> native_window_handle(shell::Window const&);
Expected<void> attach_to_desktop(shell::App&, shell::Window&);
Expected<void> stick_to_top(shell::App&, shell::Window&);
Expected<void> set_window_bounds(
    shell::App&, shell::Window&, std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height);
Expected<void> apply_rounded_region(shell::App&, shell::Window&, double scale);

// True when PALVO_SKIP_EASY_MODE_ATTACH, trimmed and lower-cased, is "1", "on", "yes" or "true".
bool skip_easy_mode_attach(shell::App const&);

// Applies one mode, then puts the window back where it was (also after a failure).
Expected<void> attach_easy_mode(shell::App&, shell::Window&, EasyModeVisibilityMode);
// Applies the mode; a failed desktop attachment falls back to stuck-to-top.
Expected<AttachmentOutcome> attach_easy_mode_with_fallback(
    shell::App&, shell::Window&, EasyModeVisibilityMode);

} // namespace palvo::windows
