// A StatusNotifier item of our own on the session bus. It carries exactly the common
// protocol's properties: hosts differ in what they make of a vendor's additions (an
// empty label property, for one, leaves some panels drawing an empty label and no icon).
// Menu and clicks: the item is a menu (ItemIsMenu), the host shows the D-Bus menu named
// by Menu; the activation methods are answered and do nothing more. UI thread: GDBus
// calls back on GLib's default main context.
#include "shell/gtk/status_notifier_item.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "shell/gtk/dbus_call.h"
#include "shell/gtk/g_error_out.h"
#include "shell/gtk/glib_ptr.h"
#include "shell/gtk/log_target.h"

#include <cstring>

namespace palvo::shell::gtk {

namespace {

constexpr char const* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr char const* watcher_path = "/StatusNotifierWatcher";
constexpr char const* item_interface = "org.kde.StatusNotifierItem";

constexpr char const* item_introspection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// Parsed on the first call and kept for the life of the process, so later items share it. The XML
// declares a single interface, hence index 0.
GDBusInterfaceInfo* item_interface_info()
{
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(item_introspection, nullptr);
    return node->interfaces[0];
}

// An array of (width, height, bytes) with one entry, or a typed empty array when the look has no
// pixmap, since the property must keep its signature either way. The bytes are copied into the
// variant. Width and height have to match them: at four bytes a pixel, a 22 by 22 icon takes 1936.
GVariant* pixmaps(StatusNotifierItemLook const& look)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    if (!look.icon_argb.empty())
        g_variant_builder_add(&builder, "(ii@ay)", look.icon_width, look.icon_height,
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, look.icon_argb.data(), look.icon_argb.size(), 1));
    return g_variant_builder_end(&builder);
}

} // namespace

// Connects, exports the object, then watches for the watcher, each step needing the one before. A
// step that fails reports false and returns, leaving the later ids at 0 for the destructor to
// skip. The path is built from m_look, not from the parameter, which has been moved from by then;
// this relies on m_look being declared before m_path.
StatusNotifierItem::StatusNotifierItem(
    StatusNotifierItemLook look, std::function<void(bool registered)> on_registered)
    : m_look(std::move(look))
    , m_path("/StatusNotifierItem/" + m_look.id)
    , m_on_registered(std::move(on_registered))
    , m_cancellable(adopt_gobject(g_cancellable_new()))
{
    GErrorOut error;
    m_connection = adopt_gobject(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    if (!m_connection) {
        log::warn(log_target, "the tray icon has no session bus: {}", error.message());
        // Called from inside the constructor: the callback must not count on its owner holding the
        // finished item yet.
        m_on_registered(false);
        return;
    }
    // Every method, whatever its name or arguments, gets the same empty reply, so a host's call
    // completes instead of waiting for its timeout.
    static GDBusInterfaceVTable const vtable {
        .method_call = [](GDBusConnection*, gchar const*, gchar const*, gchar const*, gchar const*, GVariant*,
                           GDBusMethodInvocation* invocation,
                           gpointer) { g_dbus_method_invocation_return_value(invocation, nullptr); },
        .get_property = [](GDBusConnection*, gchar const*, gchar const*, gchar const*, gchar const* name,
                            GError** error, gpointer self) -> GVariant* {
            // Stays null for a name that property() does not know. GDBus needs either a value or
            // an error from this callback, so null becomes a D-Bus error.
            GVariant* value = nullptr;
            run_guarded(log_target, [&] { value = static_cast<StatusNotifierItem*>(self)->property(name); });
            if (!value)
                g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
            return value;
        },
        .set_property = nullptr,
        .padding = {},
    };
    // Exported before the watch begins, so the object already answers property reads when a
    // watcher learns its path.
    m_registration = g_dbus_connection_register_object(
        m_connection.get(), m_path.c_str(), item_interface_info(), &vtable, this, nullptr, error.out());
    if (m_registration == 0) {
        log::warn(log_target, "failed to export the tray icon: {}", error.message());
        m_on_registered(false);
        return;
    }
    // The handlers run for the first state as well as for later changes. A watcher that restarts
    // therefore gets a fresh registration, without which it would not know of the item.
    m_name_watch = g_bus_watch_name_on_connection(
        m_connection.get(), watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, gchar const*, gchar const*, gpointer self) {
            run_guarded(log_target, [&] { static_cast<StatusNotifierItem*>(self)->on_watcher_appeared(); });
        },
        [](GDBusConnection*, gchar const*, gpointer self) {
            run_guarded(log_target, [&] { static_cast<StatusNotifierItem*>(self)->on_watcher_vanished(); });
        },
        this, nullptr);
}

StatusNotifierItem::~StatusNotifierItem()
{
    // Cancelled first, because a registration call still under way was handed this object's
    // pointer. The name watch and the export carry it too, so both end here, before the members
    // they use are destroyed.
    g_cancellable_cancel(m_cancellable.get());
    if (m_name_watch != 0)
        g_bus_unwatch_name(m_name_watch);
    if (m_registration != 0)
        g_dbus_connection_unregister_object(m_connection.get(), m_registration);
}

// Builds the value anew on each read and returns a floating reference, which GDBus takes over.
// Names and types must agree with the introspection XML above: a property added there needs a
// branch here, or reading it gives an error.
GVariant* StatusNotifierItem::property(char const* name) const
{
    auto is = [name](char const* candidate) { return std::strcmp(name, candidate) == 0; };
    if (is("Category"))
        return g_variant_new_string("ApplicationStatus");
    if (is("Id"))
        return g_variant_new_string(m_look.id.c_str());
    if (is("Title"))
        return g_variant_new_string(m_look.title.c_str());
    if (is("Status"))
        return g_variant_new_string("Active");
    if (is("IconName"))
        return g_variant_new_string(m_look.icon_name.c_str());
    if (is("IconThemePath"))
        return g_variant_new_string(m_look.icon_theme_path.c_str());
    if (is("IconPixmap"))
        return pixmaps(m_look);
    // Icon name, icon pixmaps, title and text, in that order; only the title is filled. The empty
    // array is given its element type explicitly, as there is no element to take it from.
    if (is("ToolTip"))
        return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
            m_look.title.c_str(), "");
    if (is("ItemIsMenu"))
        return g_variant_new_boolean(TRUE);
    if (is("Menu"))
        return g_variant_new_object_path(m_look.menu_path.c_str());
    return nullptr;
}

// Registers by object path, not by a bus name of the item's own; the message's sender supplies the
// connection to find it on. The third field is the interface, which has the same text as the
// watcher's bus name.
void StatusNotifierItem::on_watcher_appeared()
{
    call_dbus_method<&StatusNotifierItem::on_registration_answer>(m_connection.get(),
        { watcher_name, watcher_path, watcher_name, "RegisterStatusNotifierItem" },
        g_variant_new("(s)", m_path.c_str()), nullptr, m_cancellable.get(), this);
}

// The export and the name watch stay in place, so the next watcher to appear is enough to register
// again. With no watcher at start, this gives the callback its first answer.
void StatusNotifierItem::on_watcher_vanished()
{
    m_on_registered(false);
}

void StatusNotifierItem::on_registration_answer(GVariant* reply, GErrorOut const& error)
{
    if (!reply)
        log::warn(log_target, "the StatusNotifier watcher refused the tray icon: {}", error.message());
    // The callback hears every outcome, not just changes: a watcher that refuses the item and then
    // leaves makes it hear false twice.
    m_on_registered(reply != nullptr);
}

} // namespace palvo::shell::gtk
