#pragma once

#include "shell/gtk/g_error_out.h"
#include "shell/gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace palvo::shell::gtk {

// What a StatusNotifier item shows.
struct StatusNotifierItemLook {
    std::string id;
    std::string title; // the name hosts show, and the tooltip
    std::string icon_name; // empty: none; looked up in icon_theme_path
    std::string icon_theme_path;
    std::vector<std::uint8_t> icon_argb; // network byte order; empty: no pixmap
    int icon_width { 0 };
    int icon_height { 0 };
    std::string menu_path; // the D-Bus menu's object path
};

// UI thread only. A StatusNotifier item on the session bus at /StatusNotifierItem/<id>,
// with only the properties of the common protocol, registered with the watcher
// (org.kde.StatusNotifierWatcher) whenever one runs. `on_registered` hears whether the
// watcher holds the item: false while none runs or it refused the item, true once it took
// it. Without a session bus the item stays unseen and reports false once.
class StatusNotifierItem {
public:
    StatusNotifierItem(StatusNotifierItemLook look, std::function<void(bool registered)> on_registered);
    ~StatusNotifierItem();
    StatusNotifierItem(StatusNotifierItem const&) = delete;
    StatusNotifierItem& operator=(StatusNotifierItem const&) = delete;

    std::string const& object_path() const { return m_path; }

private:
    void on_watcher_appeared();
    void on_watcher_vanished();
    void on_registration_answer(GVariant* reply, GErrorOut const&); // null when the call failed
    GVariant* property(char const* name) const;

    StatusNotifierItemLook m_look;
    std::string m_path;
    std::function<void(bool)> m_on_registered;
    GObjectPtr<GDBusConnection> m_connection;
    GObjectPtr<GCancellable> m_cancellable;
    guint m_registration { 0 };
    guint m_name_watch { 0 };
};

} // namespace palvo::shell::gtk
