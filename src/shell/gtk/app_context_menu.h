#pragma once

#include <webkit2/webkit2.h>

namespace palvo::shell::gtk {

// UI thread only. Takes the browsing entries (Back, Forward, Stop, Reload) out of
// a web view's context menu, and the separators they leave at either end or
// doubled. False when nothing is left to show: the menu is then not shown.
bool keep_app_entries(WebKitContextMenu*);

} // namespace palvo::shell::gtk
