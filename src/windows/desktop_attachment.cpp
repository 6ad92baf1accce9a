// The easy-mode window's visibility modes over the shell's native calls. UI thread only.
//
//   stuck to top:  pop-up style, no parent, no region, always on top
//        | attach_to_desktop                ^ stick_to_top (detach, show)
//        v                                  |
//   attached:      child style, parent the desktop window (or the sibling that holds
//                  the icon view), rounded region, neither on top nor on bottom
//
// The calls and their order are fixed here; the shell only answers them. The results
// of the message send, of showing and of re-parenting are not errors: the parent
// check after the re-parenting decides.
#include "windows/desktop_attachment.h"

#include "base/log.h"
#include "base/saturate.h"
#include "base/try.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "shell/app.h"
#include "shell/window.h"
#include "windows/easy_mode_geometry.h"
#include "windows/log_target.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace palvo::windows {

namespace {

constexpr std::uint32_t spawn_worker_message = 0x052C;
constexpr std::uint32_t send_timeout_ms = 1000;
constexpr int max_workers_examined = 64;
constexpr std::uint64_t style_kind_bits = 0xC0000000;
constexpr std::uint32_t show_flags = shell::position_no_size | shell::position_no_move
    | shell::position_no_activate | shell::position_frame_changed | shell::position_show_window;
constexpr std::uint32_t move_flags = shell::position_no_size | shell::position_no_z_order
    | shell::position_no_activate | shell::position_show_window;
constexpr std::uint32_t bounds_flags = shell::position_no_z_order | shell::position_no_activate;
constexpr std::int32_t default_radius = 22;

Error error(char const* text)
{
    return Error { text };
}

Expected<shell::NativeRect> window_position(shell::Desktop& desktop, shell::NativeHandle handle)
{
    if (auto rect = desktop.window_rect(handle))
        return *rect;
    return std::unexpected(error("failed to read Easy mode window position"));
}

// Clears the pop-up and child bits, sets `kind`; writes only a changed word.
void set_style_kind(shell::Desktop& desktop, shell::NativeHandle handle, std::uint64_t kind)
{
    auto old_style = desktop.window_style(handle);
    auto new_style = (old_style & ~style_kind_bits) | kind;
    if (new_style != old_style)
        (void)desktop.set_window_style(handle, new_style); // the caller's parent check judges it
}

// A screen point in the parent's client coordinates (unchanged without a parent).
Expected<shell::NativePoint> in_parent(
    shell::Desktop& desktop, shell::NativeHandle handle, std::int32_t x, std::int32_t y)
{
    auto parent = desktop.parent(handle);
    if (parent == 0)
        return shell::NativePoint { x, y };
    auto origin = desktop.client_to_screen(parent, { 0, 0 });
    if (!origin)
        return std::unexpected(error("failed to map Easy mode parent origin"));
    return shell::NativePoint { saturate_i32(std::int64_t(x) - origin->x),
        saturate_i32(std::int64_t(y) - origin->y) };
}

// The desktop window the icon view lives in: the desktop window itself, or the first
// of at most 64 of its sibling workers that holds the view; else the desktop window.
shell::NativeHandle desktop_parent(shell::Desktop& desktop, shell::NativeHandle progman)
{
    if (desktop.find_window_ex(progman, 0, "SHELLDLL_DefView") != 0)
        return progman;
    shell::NativeHandle worker = 0;
    for (int examined = 0; examined < max_workers_examined; ++examined) {
        worker = desktop.find_window_ex(0, worker, "WorkerW");
        if (worker == 0)
            break;
        if (desktop.find_window_ex(worker, 0, "SHELLDLL_DefView") != 0)
            return worker;
    }
    return progman;
}

bool is_enabled_text(std::string_view text)
{
    std::string lowered;
    for (char c : trim_white_space(text))
        lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return lowered == "1" || lowered == "on" || lowered == "yes" || lowered == "true";
}

Expected<void> apply_mode(shell::App& app, shell::Window& window, EasyModeVisibilityMode mode)
{
    if (mode == EasyModeVisibilityMode::StuckToTop) {
        TRY(stick_to_top(app, window));
        TRY(window.set_always_on_bottom(false));
        return window.set_always_on_top(true);
    }
    TRY(window.set_always_on_top(false));
    TRY(window.set_always_on_bottom(false));
    if (skip_easy_mode_attach(app)) {
        log::info(log_target, "Skipping Easy mode attachment because {} is enabled", skip_attach_variable);
        return {};
    }
    return attach_to_desktop(app, window);
}

} // namespace

std::int32_t corner_radius(double scale)
{
    return round_to_i32(scale * default_radius);
}

Expected<void> show_without_activation(shell::Desktop& desktop, shell::NativeHandle handle)
{
    if (!desktop.set_window_position(handle, shell::insert_at_top, 0, 0, 0, 0, show_flags))
        return std::unexpected(error("failed to position Easy mode window"));
    (void)desktop.show_window(handle, shell::show_no_activate); // it answers the old visibility only
    return {};
}

Expected<void> set_position_in_parent(
    shell::Desktop& desktop, shell::NativeHandle handle, std::int32_t x, std::int32_t y)
{
    auto point = TRY(in_parent(desktop, handle, x, y));
    if (!desktop.set_window_position(handle, 0, point.x, point.y, 0, 0, move_flags))
        return std::unexpected(error("failed to restore Easy mode window position"));
    return {};
}

Expected<void> set_bounds_in_parent(shell::Desktop& desktop, shell::NativeHandle handle, std::int32_t x,
    std::int32_t y, std::int32_t width, std::int32_t height)
{
    auto point = TRY(in_parent(desktop, handle, x, y));
    if (!desktop.set_window_position(
            handle, 0, point.x, point.y, std::max(width, 1), std::max(height, 1), bounds_flags))
        return std::unexpected(error("failed to restore Easy mode window bounds"));
    return {};
}

Expected<void> set_rounded_region(shell::Desktop& desktop, shell::NativeHandle handle, std::int32_t radius)
{
    auto client = desktop.client_rect(handle);
    if (!client)
        return std::unexpected(error("failed to read Easy mode client bounds"));
    auto width = std::int64_t(client->right) - client->left;
    auto height = std::int64_t(client->bottom) - client->top;
    auto ellipse = saturate_i32(std::int64_t(radius) * 2);
    auto region = desktop.create_round_rect_region(
        0, 0, saturate_i32(width + 1), saturate_i32(height + 1), ellipse, ellipse);
    if (region == 0)
        return std::unexpected(error("failed to create Easy mode rounded region"));
    if (!desktop.set_window_region(handle, region, true)) {
        (void)desktop.delete_object(region); // freeing it is all that is left; the error is below
        return std::unexpected(error("failed to apply Easy mode rounded region"));
    }
    return {}; // the window owns the region now
}

Expected<void> detach_from_desktop(shell::Desktop& desktop, shell::NativeHandle handle)
{
    auto rect = TRY(window_position(desktop, handle));
    set_style_kind(desktop, handle, shell::window_style_popup);
    (void)desktop.set_parent(handle, 0); // the parent check below judges it
    if (desktop.parent(handle) != 0)
        return std::unexpected(error("Easy mode parent verification failed"));
    TRY(set_position_in_parent(desktop, handle, rect.left, rect.top));
    if (!desktop.set_window_region(handle, 0, true))
        return std::unexpected(error("failed to clear Easy mode rounded region"));
    return {};
}

Expected<shell::NativeHandle> native_window_handle(shell::Window const& window)
{
    return window.native_handle();
}

Expected<void> attach_to_desktop(shell::App& app, shell::Window& window)
{
    auto& desktop = app.desktop();
    auto handle = TRY(native_window_handle(window));
    auto progman = desktop.find_window("Progman");
    if (progman == 0)
        return std::unexpected(error("desktop Progman window not found"));
    // Asks the desktop to make its worker window; whatever it answers, the search follows.
    (void)desktop.send_message_timeout(
        progman, spawn_worker_message, 0, 0, shell::send_abort_if_hung, send_timeout_ms);
    auto parent = desktop_parent(desktop, progman);
    auto scale = window.scale_factor();
    auto radius = scale ? corner_radius(*scale) : default_radius;
    auto rect = TRY(window_position(desktop, handle));
    set_style_kind(desktop, handle, shell::window_style_child);
    (void)desktop.set_parent(handle, parent); // the parent check below judges it
    if (desktop.parent(handle) != parent)
        return std::unexpected(error("Easy mode parent verification failed"));
    TRY(set_position_in_parent(desktop, handle, rect.left, rect.top));
    TRY(set_rounded_region(desktop, handle, radius));
    return show_without_activation(desktop, handle);
}

Expected<void> stick_to_top(shell::App& app, shell::Window& window)
{
    auto handle = TRY(native_window_handle(window));
    TRY(detach_from_desktop(app.desktop(), handle));
    return show_without_activation(app.desktop(), handle);
}

Expected<void> set_window_bounds(shell::App& app, shell::Window& window, std::int32_t x, std::int32_t y,
    std::uint32_t width, std::uint32_t height)
{
    auto handle = TRY(native_window_handle(window));
    constexpr std::uint32_t limit = std::numeric_limits<std::int32_t>::max();
    if (width > limit)
        return std::unexpected(error("Easy mode width was outside supported bounds"));
    if (height > limit)
        return std::unexpected(error("Easy mode height was outside supported bounds"));
    return set_bounds_in_parent(
        app.desktop(), handle, x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}

Expected<void> apply_rounded_region(shell::App& app, shell::Window& window, double scale)
{
    auto handle = TRY(native_window_handle(window));
    return set_rounded_region(app.desktop(), handle, corner_radius(scale));
}

bool skip_easy_mode_attach(shell::App const& app)
{
    auto value = app.environment(skip_attach_variable);
    return value && palvo::is_valid_utf8(*value) && is_enabled_text(*value);
}

Expected<void> attach_easy_mode(shell::App& app, shell::Window& window, EasyModeVisibilityMode mode)
{
    auto handle = TRY(native_window_handle(window));
    auto rect = TRY(window_position(app.desktop(), handle));
    auto mode_step = apply_mode(app, window, mode);
    // Always put the window back where it was, also after a failed mode step.
    auto position_step = [&]() -> Expected<void> {
        auto again = TRY(native_window_handle(window));
        return set_position_in_parent(app.desktop(), again, rect.left, rect.top);
    }();
    if (!mode_step && !position_step)
        return std::unexpected(
            Error { fmt::format("{}; additionally failed to restore Easy mode position: {}",
                mode_step.error().message, position_step.error().message) });
    if (!mode_step)
        return mode_step;
    return position_step;
}

Expected<AttachmentOutcome> attach_easy_mode_with_fallback(
    shell::App& app, shell::Window& window, EasyModeVisibilityMode mode)
{
    auto attached = attach_easy_mode(app, window, mode);
    if (attached)
        return AttachmentOutcome { std::nullopt, mode, false };
    if (mode == EasyModeVisibilityMode::StuckToTop)
        return std::unexpected(std::move(attached).error());
    log::warn(log_target, "Failed to attach Easy mode to desktop; falling back to stuck-to-top: {}",
        attached.error().message);
    TRY(attach_easy_mode(app, window, EasyModeVisibilityMode::StuckToTop));
    return AttachmentOutcome { attached.error().message, EasyModeVisibilityMode::StuckToTop, true };
}

} // namespace palvo::windows
