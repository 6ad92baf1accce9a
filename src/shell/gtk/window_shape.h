#pragma once

#include "shell/desktop.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace palvo::shell::gtk {

// UI thread only. The shape a window is cut to: a caller's rounded rectangle, else, for a
// transparent window, the card's rounded corners while no compositor runs. Each call is
// given the window; this keeps only what was cut last.
class WindowShape {
public:
    explicit WindowShape(bool transparent);

    // A rounded-rectangle shape (physical pixels at the window's scale), or none to clear
    // the caller's shape: the card's corners then follow the window again.
    void set(GtkWindow*, std::optional<NativeRect> rect, std::int32_t ellipse_width,
        std::int32_t ellipse_height, int scale);
    // The card's corners fitted to the window's size as configured, else as GTK has it.
    void update_corners(GtkWindow*, std::optional<std::pair<int, int>> configured = std::nullopt);

private:
    bool m_transparent;
    bool m_caller_shape { false }; // shaped through set
    std::optional<std::pair<int, int>> m_corner_shape; // the size the corners were cut for
};

} // namespace palvo::shell::gtk
