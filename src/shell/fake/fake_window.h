#pragma once

#include "base/try.h"
#include "shell/window.h"
#include "shell/window_definition.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace palvo::shell::fake {

class FakeApp;

// What a fake window is, as a window manager would report it.
struct WindowRecord {
    bool visible { false };
    bool minimized { false };
    bool maximized { false };
    bool decorated { true };
    bool fullscreen { false };
    bool always_on_top { false };
    bool always_on_bottom { false };
    bool focused { false };
    PhysicalPosition position; // outer
    PhysicalSize inner_size;
    PhysicalSize frame; // what decorations add to the inner size
    std::optional<RgbColor> background; // none: the web view's own
    double scale_factor { 1.0 };
};

// UI thread only. A window as a record. Requests from the program go through the
// app's journal and failure switches ("<label>.<operation>"); the simulate_*
// calls are the user and the window manager, and fire events but are not journaled.
class FakeWindow final : public Window {
public:
    FakeWindow(FakeApp&, WindowDefinition const&, NativeHandle);

    std::string const& label() const override { return m_definition.label; }
    WindowDefinition const& definition() const { return m_definition; }
    WindowRecord const& record() const { return m_record; }
    NativeHandle handle() const { return m_handle; }
    std::size_t handler_count() const { return m_handlers.size(); }

    ListenerId add_event_handler(WindowEventHandler) override;
    void remove_event_handler(ListenerId) override;

    // The user or the window manager: each fires the events a real move, resize,
    // scale change or focus change fires (Moved, Resized, ScaleFactorChanged, Focused/Blurred).
    void simulate_move(PhysicalPosition);
    void simulate_resize(PhysicalSize);
    void simulate_minimize(bool minimized);
    void simulate_scale_factor(double);
    void simulate_focus(bool focused);
    // Asks to close: runs the handlers; true when none prevented it (the app then destroys it).
    bool simulate_close_request();
    // Fires Destroyed; the app calls it just before it drops the window.
    void destroyed();

    // The desktop's calls: moves and sizes the window, and shows it without the focus.
    void place_natively(PhysicalPosition, PhysicalSize, bool show);

private:
    // The Window calls, the fake's record as the journal allows.
    // The app drops a fake window when it is destroyed: one still reachable lives.
    Expected<void> check_alive() const override { return {}; }
    Expected<void> show_impl() override;
    Expected<void> hide_impl() override;
    Expected<void> set_focus_impl() override;
    Expected<void> minimize_impl() override;
    Expected<void> unminimize_impl() override;
    Expected<void> maximize_impl() override;
    Expected<void> unmaximize_impl() override;
    Expected<void> set_decorations_impl(bool) override;
    Expected<void> set_fullscreen_impl(bool) override;
    Expected<void> set_always_on_top_impl(bool) override;
    Expected<void> set_always_on_bottom_impl(bool) override;
    Expected<void> set_outer_position_impl(PhysicalPosition) override;
    Expected<void> set_inner_size_impl(PhysicalSize) override;
    Expected<void> set_background_color_impl(RgbColor) override;

    Expected<bool> is_visible_impl() const override;
    Expected<bool> is_minimized_impl() const override;
    Expected<bool> is_maximized_impl() const override;
    Expected<bool> is_decorated_impl() const override;
    Expected<bool> is_fullscreen_impl() const override;
    Expected<bool> is_always_on_top_impl() const override;
    Expected<PhysicalPosition> outer_position_impl() const override;
    Expected<PhysicalSize> inner_size_impl() const override;
    Expected<PhysicalSize> outer_size_impl() const override;
    Expected<double> scale_factor_impl() const override;
    Expected<bool> is_focused_impl() const override;
    // The app's pointer (logical pixels, as GDK reports it) times this window's scale.
    Expected<PhysicalPosition> cursor_position_impl() const override;
    Expected<NativeHandle> native_handle_impl() const override;
    Expected<std::vector<Monitor>> available_monitors_impl() const override;
    Expected<std::optional<Monitor>> primary_monitor_impl() const override;

    Expected<void> request(std::string_view operation, std::string arguments = {});
    Expected<void> query(std::string_view operation) const;
    // The value, unless the query's failure switch is set.
    template<typename T> Expected<T> queried(std::string_view operation, T value) const
    {
        TRY(query(operation));
        return value;
    }
    void fire(WindowEvent const&);
    void place(PhysicalPosition, PhysicalSize);
    std::optional<Monitor> monitor_of_window() const;

    FakeApp& m_app;
    WindowDefinition m_definition;
    NativeHandle m_handle;
    WindowRecord m_record;
    PhysicalRect m_normal_rect; // the geometry maximize gives back
    ListenerId m_next_listener { 1 };
    std::vector<std::pair<ListenerId, WindowEventHandler>> m_handlers;
};

} // namespace palvo::shell::fake
