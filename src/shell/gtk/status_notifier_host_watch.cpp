// Follows the StatusNotifier watcher on the session bus and asks it whether a
// host (a tray that shows items) is registered: at start, and whenever the
// watcher says a host came or went. UI thread: every callback comes from GLib's
// default main context.
#include "shell/gtk/status_notifier_host_watch.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "shell/gtk/dbus_call.h"
#include "shell/gtk/glib_ptr.h"
#include "shell/gtk/log_target.h"

namespace palvo::shell::gtk {

namespace {

constexpr char const* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr char const* watcher_path = "/StatusNotifierWatcher";
constexpr char const* watcher_interface = "org.kde.StatusNotifierWatcher";

} // namespace

StatusNotifierHostWatch::StatusNotifierHostWatch()
    : m_cancellable(adopt_gobject(g_cancellable_new()))
{
    // GLib calls one of the two handlers after this even when the name's state never changes, so a
    // session without a watcher still replaces the initial true with false.
    m_name_watch = g_bus_watch_name(
        G_BUS_TYPE_SESSION, watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection* connection, gchar const*, gchar const*, gpointer self) {
            run_guarded(log_target,
                [&] { static_cast<StatusNotifierHostWatch*>(self)->on_watcher_appeared(connection); });
        },
        [](GDBusConnection*, gchar const*, gpointer self) {
            run_guarded(
                log_target, [&] { static_cast<StatusNotifierHostWatch*>(self)->on_watcher_vanished(); });
        },
        this, nullptr);
}

StatusNotifierHostWatch::~StatusNotifierHostWatch()
{
    // Cancelled first, because a Get still under way was handed this object's pointer. The
    // connection is a member and outlives this body, so it is still there to unsubscribe from.
    g_cancellable_cancel(m_cancellable.get());
    if (m_signal_subscription != 0)
        g_dbus_connection_signal_unsubscribe(m_connection.get(), m_signal_subscription);
    g_bus_unwatch_name(m_name_watch);
}

void StatusNotifierHostWatch::on_watcher_appeared(GDBusConnection* connection)
{
    // A watcher that goes and comes back lands here again. The subscription is by the watcher's
    // well-known name and outlasts its owner, so it is made once; a second one would ask twice for
    // each signal.
    if (m_signal_subscription == 0) {
        m_connection = retain_gobject(connection);
        // StatusNotifierHostRegistered, StatusNotifierHostUnregistered and the
        // properties' change signal: each is a reason to ask again.
        m_signal_subscription = g_dbus_connection_signal_subscribe(
            connection, watcher_name, nullptr, nullptr, watcher_path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, gchar const*, gchar const*, gchar const*, gchar const*, GVariant*,
                gpointer self) {
                run_guarded(log_target, [&] { static_cast<StatusNotifierHostWatch*>(self)->ask_for_host(); });
            },
            this, nullptr);
    }
    // Asked after subscribing, so a host that registers while the question is on its way still
    // brings a signal and a new question.
    ask_for_host();
}

void StatusNotifierHostWatch::on_watcher_vanished()
{
    // Also reached at start when no watcher runs; the flag is then still true, so the absence is
    // logged once.
    if (m_host_present)
        log::info(log_target, "no StatusNotifier host");
    m_host_present = false;
}

void StatusNotifierHostWatch::ask_for_host()
{
    if (!m_connection)
        return;
    call_dbus_method<&StatusNotifierHostWatch::on_host_answer>(m_connection.get(),
        { watcher_name, watcher_path, "org.freedesktop.DBus.Properties", "Get" },
        g_variant_new("(ss)", watcher_interface, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
        m_cancellable.get(), this);
}

void StatusNotifierHostWatch::on_host_answer(GVariant* reply, GErrorOut const&)
{
    bool present = false;
    // A failed call has no reply and counts as no host.
    if (reply) {
        GVariant* value = nullptr;
        // The format's v hands out a new reference, which the pointer below releases. The variant
        // may hold a value of another type, so the type is tested before the boolean is read;
        // anything else counts as no host.
        g_variant_get(reply, "(v)", &value);
        GVariantPtr owned { value };
        present = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    }
    // Only a change is logged. As the flag starts out true, a first answer of true leaves no line.
    if (present != m_host_present)
        log::info(log_target, "{}", present ? "a StatusNotifier host is present" : "no StatusNotifier host");
    m_host_present = present;
}

} // namespace palvo::shell::gtk
