#pragma once

#include "shell/gtk/g_error_out.h"
#include "shell/gtk/gobject_ptr.h"

#include <gio/gio.h>

namespace palvo::shell::gtk {

// UI thread only. Whether a tray host shows StatusNotifier items: the watcher
// (org.kde.StatusNotifierWatcher on the session bus) is there and reports a
// host. Followed for the life of the object: a watcher or host that comes or
// goes changes the answer.
class StatusNotifierHostWatch {
public:
    StatusNotifierHostWatch();
    ~StatusNotifierHostWatch();
    StatusNotifierHostWatch(StatusNotifierHostWatch const&) = delete;
    StatusNotifierHostWatch& operator=(StatusNotifierHostWatch const&) = delete;

    // True until the bus has answered, so a close request in the first moments hides.
    bool host_present() const { return m_host_present; }

private:
    void on_watcher_appeared(GDBusConnection*);
    void on_watcher_vanished();
    void ask_for_host();
    void on_host_answer(GVariant* reply, GErrorOut const&); // null when the call failed

    guint m_name_watch { 0 };
    guint m_signal_subscription { 0 };
    GObjectPtr<GDBusConnection> m_connection;
    GObjectPtr<GCancellable> m_cancellable;
    bool m_host_present { true };
};

} // namespace palvo::shell::gtk
