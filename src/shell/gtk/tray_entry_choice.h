#pragma once

#include "shell/tray.h"

#include <glib.h>

#include <memory>
#include <string>

namespace palvo::shell::gtk {

// UI thread only. One tray menu entry being chosen, from whichever menu shows it: the
// tray's handler is called with the entry's id. Menus connect their items' signals to it
// (connect_guarded) and disconnect them before it goes.
struct TrayEntryChoice {
    std::string entry_id;
    std::shared_ptr<TrayMenuHandler> handler;

    void choose() const
    {
        if (*handler)
            (*handler)(entry_id);
    }
    // A D-Bus menu's item-activated signal, which carries the event's time.
    void choose_at(guint) const { choose(); }
};

} // namespace palvo::shell::gtk
