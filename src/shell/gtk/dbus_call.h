#pragma once

#include "base/run_guarded.h"
#include "shell/gtk/g_error_out.h"
#include "shell/gtk/glib_ptr.h"
#include "shell/gtk/log_target.h"

#include <gio/gio.h>

namespace palvo::shell::gtk {

// A method of an object on the bus.
struct DbusMethod {
    char const* destination;
    char const* path;
    char const* interface;
    char const* name;
};

// UI thread only. Calls the method without waiting and hands its reply (null when the call
// failed, the error then set) to the member `answer` of `self` on the UI thread, under
// run_guarded. A call cancelled through `cancellable`, as its owner goes, reaches nothing.
template<auto answer, typename Self>
void call_dbus_method(GDBusConnection* connection, DbusMethod const& method, GVariant* parameters,
    GVariantType const* reply_type, GCancellable* cancellable, Self* self)
{
    g_dbus_connection_call(
        connection, method.destination, method.path, method.interface, method.name, parameters, reply_type,
        G_DBUS_CALL_FLAGS_NONE, -1, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            GErrorOut error;
            GVariantPtr reply { g_dbus_connection_call_finish(
                G_DBUS_CONNECTION(source), result, error.out()) };
            // A cancelled call comes back after its owner is gone: data is no more.
            if (!reply && error.matches(G_IO_ERROR, G_IO_ERROR_CANCELLED))
                return;
            run_guarded(log_target, [&] { (static_cast<Self*>(data)->*answer)(reply.get(), error); });
        },
        self);
}

} // namespace palvo::shell::gtk
