/*
 * Plain data describing a window before it exists, with defaults for everything but its three
 * strings; `start_windows_and_setup` walks a list of these and passes the chosen ones to
 * `App::create_window`.
 */
#pragma once

#include <cstdint>
#include <string>

namespace palvo::shell {

// One configured window; sizes in logical pixels (the shell scales them).
struct WindowDefinition {
    std::string label;
    std::string title;
    std::string url; // a page inside the application's own origin, query kept
    // Logical, so at a scale factor of 1.5 the default 800 by 600 covers 1200 by 900 physical
    // pixels.
    std::uint32_t width { 800 };
    std::uint32_t height { 600 };
    // When false, the start skips this definition without an error. This differs from `visible`,
    // which does not affect that choice.
    bool create { true };
    bool visible { true };
    bool decorations { true };
    bool transparent { false };
    bool skip_taskbar { false };
    bool resizable { true };
    bool maximizable { true };
    bool minimizable { true };
    bool shadow { true };
    bool closable { true };
    bool focus { true };
    bool focusable { true };
    bool drag_drop_enabled { true };
    bool allow_link_preview { true };
    bool general_autofill_enabled { true };
    bool center { false };
    bool fullscreen { false };
    bool maximized { false };
    bool always_on_top { false };
    bool always_on_bottom { false };
    bool visible_on_all_workspaces { false };
    bool content_protected { false };
    bool incognito { false };
    bool zoom_hotkeys_enabled { false };
    bool browser_extensions_enabled { false };
    bool use_https_scheme { false };
    bool javascript_disabled { false };
};

} // namespace palvo::shell
