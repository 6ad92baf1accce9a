#pragma once

#include <string_view>

namespace palvo::shell::gtk {

// UI thread only. Whether some client owns the selection named `prefix` followed by
// the default screen's number ("_NET_SYSTEM_TRAY_S" gives _NET_SYSTEM_TRAY_S0 on
// screen 0), as the managers of a screen-wide service announce themselves. False
// without an X11 display.
bool x11_screen_selection_owned(std::string_view prefix);

} // namespace palvo::shell::gtk
