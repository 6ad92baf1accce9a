// A screen's manager selections, asked on GDK's own X connection at the moment of the
// question: an owner that has gone answers false at once.
#include "shell/gtk/x11_selection.h"

#include <fmt/format.h>
#include <gdk/gdkx.h>

#include <string>

namespace palvo::shell::gtk {

bool x11_screen_selection_owned(std::string_view prefix)
{
    auto* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    auto* xdisplay = gdk_x11_display_get_xdisplay(display);
    auto name = fmt::format("{}{}", prefix, DefaultScreen(xdisplay));
    Atom selection = XInternAtom(xdisplay, name.c_str(), False);
    return selection != None && XGetSelectionOwner(xdisplay, selection) != None;
}

} // namespace palvo::shell::gtk
