// A window's shape, its bounding region on the X server: a caller's rounded rectangle, or
// the card's rounded corners that a transparent window needs while nothing composites.
#include "shell/gtk/window_shape.h"

#include "base/c_ptr.h"
#include "shell/gtk/card_corner_radius.h"
#include "shell/gtk/monitors.h"
#include "shell/rounded_rect.h"

#include <tuple>

namespace palvo::shell::gtk {

namespace {

// The rounded rectangle in GDK's logical pixels, one run of pixels per row.
void apply_rounded_shape(GtkWindow* window, int width, int height, double radius_x, double radius_y)
{
    CPtr<cairo_region_t, &cairo_region_destroy> region { cairo_region_create() };
    for (auto const& row : rounded_rect_rows(width, height, radius_x, radius_y)) {
        cairo_rectangle_int_t run { row.left, row.y, row.width, 1 };
        cairo_region_union_rectangle(region.get(), &run);
    }
    gtk_widget_shape_combine_region(GTK_WIDGET(window), region.get());
}

} // namespace

WindowShape::WindowShape(bool transparent)
    : m_transparent(transparent)
{ }

void WindowShape::set(GtkWindow* window, std::optional<NativeRect> rect, std::int32_t ellipse_width,
    std::int32_t ellipse_height, int scale)
{
    m_caller_shape = rect.has_value();
    m_corner_shape.reset();
    if (!rect) {
        gtk_widget_shape_combine_region(GTK_WIDGET(window), nullptr);
        update_corners(window);
        return;
    }
    int width = physical_to_logical(std::int64_t(rect->right) - rect->left, scale);
    int height = physical_to_logical(std::int64_t(rect->bottom) - rect->top, scale);
    double s = scale;
    apply_rounded_shape(window, width, height, ellipse_width / s / 2, ellipse_height / s / 2);
}

// Without a compositing manager nobody blends a transparent window's clear pixels with
// what is behind it: they show black. A transparent window that no caller shaped then
// takes the card's rounded corners as its shape, fitted to its size (a strip too thin
// for them, the folded tab, is square and keeps none); a compositor appearing drops it.
void WindowShape::update_corners(GtkWindow* window, std::optional<std::pair<int, int>> configured)
{
    if (!m_transparent || m_caller_shape)
        return;
    auto* widget = GTK_WIDGET(window);
    int width = 0;
    int height = 0;
    if (configured)
        std::tie(width, height) = *configured;
    else
        gtk_window_get_size(window, &width, &height);
    bool wanted = !gdk_screen_is_composited(gtk_widget_get_screen(widget)) && width >= 2 * card_corner_radius
        && height >= 2 * card_corner_radius;
    if (!wanted) {
        if (m_corner_shape)
            gtk_widget_shape_combine_region(widget, nullptr);
        m_corner_shape.reset();
        return;
    }
    if (m_corner_shape == std::pair { width, height })
        return;
    apply_rounded_shape(window, width, height, card_corner_radius, card_corner_radius);
    m_corner_shape = std::pair { width, height };
}

} // namespace palvo::shell::gtk
