// Runs the real GTK shell with a tray icon and drives its menu the way a tray host
// does: over D-Bus, reading the exported dbusmenu layout and sending "clicked"
// events to its items. No tray host runs, so this also shows that start-up gets
// by without one. Exit status 0 when every observation matches, 1 otherwise; the
// test runs it under dbus-run-session and xvfb-run.
#include "base/run_guarded.h"
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/g_error_out.h"
#include "shell/gtk/glib_ptr.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/run_app.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using palvo::Expected;
using namespace palvo::shell;
using namespace palvo::shell::gtk;

// The `main` element matches the id that main() gives create_tray(), so the two change together.
constexpr char const menu_path[] = "/StatusNotifierItem/main/Menu";
constexpr char const menu_interface[] = "com.canonical.dbusmenu";

// One entry of the menu as the host sees it; a property the reply leaves out stays an empty
// string.
struct MenuItem {
    int id { 0 };
    std::string label;
    std::string type;
};

// The top level of a GetLayout reply: ((ia{sv}av)) after the revision.
std::vector<MenuItem> top_level_items(GVariant* reply)
{
    // Child 0 of the reply is the revision and child 1 the root item (ia{sv}av), whose own child 2
    // is the array of its children.
    std::vector<MenuItem> items;
    GVariantPtr layout { g_variant_get_child_value(reply, 1) };
    GVariantPtr children { g_variant_get_child_value(layout.get(), 2) };
    for (gsize i = 0; i < g_variant_n_children(children.get()); ++i) {
        // Each element of an `av` is a boxed variant, so it is unboxed before its (ia{sv}av) tuple
        // can be read.
        GVariantPtr boxed { g_variant_get_child_value(children.get(), i) };
        GVariantPtr child { g_variant_get_variant(boxed.get()) };
        MenuItem item;
        GVariant* properties = nullptr;
        // "@a{sv}" hands over a new reference, which owned_properties releases; the last nullptr
        // skips the item's own children, so submenus are not read.
        g_variant_get(child.get(), "(i@a{sv}@av)", &item.id, &properties, nullptr);
        GVariantPtr owned_properties { properties };
        char const* text = nullptr;
        // "&s" only borrows text from inside the properties, so it is copied into the item before
        // owned_properties lets them go.
        if (g_variant_lookup(properties, "label", "&s", &text))
            item.label = text;
        if (g_variant_lookup(properties, "type", "&s", &text))
            item.type = text;
        items.push_back(item);
    }
    return items;
}

// Filled on the host thread and read by main() only after the join, so it needs no lock. An empty
// `failure` means that the layout was read, not that the clicks arrived.
struct Observed {
    std::vector<MenuItem> items;
    std::string failure;
};

// A tray host's side, on its own connection and thread: waits for the menu to be
// exported, reads it, then clicks "Show / Hide Palvo" and "Quit".
Observed drive_menu(std::string const& destination)
{
    Observed observed;
    char const* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address) {
        observed.failure = "no session bus";
        return observed;
    }
    GErrorOut error;
    // This opens a connection of its own, where g_bus_get_sync() would return the one shared by
    // the whole process. The message-bus flag makes it register with the bus, which it must do
    // before it can call anyone.
    auto bus = adopt_gobject(g_dbus_connection_new_for_address_sync(address,
        GDBusConnectionFlags(
            G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, error.out()));
    if (!bus) {
        observed.failure = "no session bus: " + error.message();
        return observed;
    }
    GVariantPtr reply;
    // The thread may start before the menu is exported, so a failed call is tried again after 100
    // ms, at most 100 times: about 10 seconds of pauses, plus whatever the calls themselves take.
    for (int attempt = 0; attempt < 100 && !reply; ++attempt) {
        // Asks for the root item (0), to full depth (-1), with no filter on properties. A reply of
        // another type than the one named here counts as an error, so top_level_items() can rely
        // on the shape.
        reply.reset(g_dbus_connection_call_sync(bus.get(), destination.c_str(), menu_path, menu_interface,
            "GetLayout", g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)),
            G_VARIANT_TYPE("(u(ia{sv}av))"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, error.out()));
        if (!reply)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!reply) {
        observed.failure = "the menu was not exported: " + error.message();
        return observed;
    }
    observed.items = top_level_items(reply.get());
    // The labels are the outer loop, so they set the order of the clicks whatever the order of the
    // menu. "Quit" has to be last, because it ends the app.
    for (auto const* label : { "Show / Hide Palvo", "Quit" }) {
        for (auto const& item : observed.items) {
            if (item.label != label)
                continue;
            // The call waits for its answer before the next click is sent, which keeps the order.
            // A failed click is not noted here; it shows in main() as an entry missing from
            // `chosen`.
            GVariantPtr answer { g_dbus_connection_call_sync(bus.get(), destination.c_str(), menu_path,
                menu_interface, "Event",
                g_variant_new("(isvu)", item.id, "clicked", g_variant_new_int32(0), 0u), nullptr,
                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, error.out()) };
        }
    }
    return observed;
}

// Opaque red in RGBA, 32 * 32 * 4 = 4096 bytes, to agree with the width and height given in the
// TrayIcon.
std::vector<std::uint8_t> red_square()
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 32 * 32; ++i)
        rgba.insert(rgba.end(), { 255, 0, 0, 255 });
    return rgba;
}

} // namespace

int main()
{
    // The shell's runtime files go to a throwaway folder, where the icon is looked for after the
    // run. The variable is set before this program starts its thread, since changing the
    // environment while another thread reads it is not safe.
    GCharPtr runtime { g_dir_make_tmp("palvo-tray-smoke-XXXXXX", nullptr) };
    if (!runtime)
        return 1;
    g_setenv("XDG_RUNTIME_DIR", runtime.get(), TRUE);

    std::vector<std::string> chosen;
    Observed observed;
    std::thread host;
    std::string setup_failure;

    AppConfig config;
    config.identity = { "Smoke", "smoke", "1.2.3", "ca.brenic.palvo.smoke" };
    config.setup = [&](App& app) -> Expected<void> {
        auto created = app.create_tray(TrayDefinition {
            .id = "main",
            .icon = TrayIcon { red_square(), 32, 32 },
            .tooltip = "Palvo",
            .menu = { { "toggle_main_window", "Show / Hide Palvo", false }, { "my_day", "My Day", false },
                { "", "", true }, { "quit", "Quit", false } },
            .on_menu_event =
                [&app, &chosen](std::string_view entry) {
                    // `entry` is only a view, so its text is copied to outlast the call.
                    chosen.emplace_back(entry);
                    if (entry == "quit")
                        app.exit(0);
                },
        });
        if (!created) {
            // Setup still returns success here; the text kept in setup_failure fails the test
            // later. The host thread has not been started on this path.
            setup_failure = created.error().message;
            app.exit(1);
            return {};
        }
        TrayDefinition again;
        again.id = "main";
        auto twice = app.create_tray(std::move(again));
        // The id is taken, so the second call must fail with exactly this message. The run goes on
        // either way, and a wrong result is reported at the end.
        if (twice || twice.error().message != "a tray icon with id `main` already exists")
            setup_failure = "a second tray with the same id was not refused";
        // The unique name of the process's shared connection is the destination the host thread
        // calls, so the menu has to be exported on that connection.
        auto bus = adopt_gobject(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
        std::string destination = bus ? g_dbus_connection_get_unique_name(bus.get()) : "";
        // The host needs its own thread: its blocking calls are answered by the main loop, which
        // would be stuck if they were made here. `destination` is copied because it is local to
        // setup, while `observed` outlives the thread.
        host = std::thread([&observed, destination] {
            palvo::run_guarded("tray_smoke", [&] { observed = drive_menu(destination); });
        });
        // A menu that never reaches Quit must not hang the test.
        g_timeout_add_seconds(
            60,
            [](gpointer data) -> gboolean {
                std::fputs("tray_smoke: Quit was not chosen in time\n", stderr);
                static_cast<App*>(data)->exit(1);
                return G_SOURCE_REMOVE;
            },
            &app);
        return {};
    };

    int exit_status = palvo::shell::gtk::run_app(std::move(config));
    // The join comes before `observed` is read, and a thread still joinable when destroyed would
    // terminate the program.
    if (host.joinable())
        host.join();

    bool ok = exit_status == 0 && setup_failure.empty() && observed.failure.empty();
    std::vector<std::string> labels;
    // Separators are told by their type and shown as "-", so that the comparison below covers
    // their place as well.
    for (auto const& item : observed.items)
        labels.push_back(item.type == "separator" ? "-" : item.label);
    ok = ok && labels == std::vector<std::string> { "Show / Hide Palvo", "My Day", "-", "Quit" };
    // "My Day" is never clicked, so `my_day` turning up here would mean that an event reached the
    // wrong item.
    ok = ok && chosen == std::vector<std::string> { "toggle_main_window", "quit" };

    auto folder = std::filesystem::path(runtime.get()) / "ca.brenic.palvo.smoke-tray";
    struct stat info { };
    // The mask drops the file type and keeps the permission bits: 0700 passes, while 0755,
    // readable by other users, does not.
    bool private_folder = ::stat(folder.c_str(), &info) == 0 && (info.st_mode & 0777) == 0700;
    // Decoding the file shows that it is a real image of the right size; the colours are not
    // compared.
    auto image = adopt_gobject(gdk_pixbuf_new_from_file((folder / "main.png").c_str(), nullptr));
    bool image_ok
        = image && gdk_pixbuf_get_width(image.get()) == 32 && gdk_pixbuf_get_height(image.get()) == 32;
    ok = ok && private_folder && image_ok;

    if (!ok) {
        std::string seen;
        for (auto const& label : labels)
            seen += "[" + label + "]";
        std::string clicked;
        for (auto const& entry : chosen)
            clicked += "[" + entry + "]";
        std::fprintf(stderr,
            "tray_smoke: mismatch\nexit status: %d\nsetup: %s\nhost: %s\nmenu: %s\nchosen: %s\n"
            "private folder: %d\nimage: %d\n",
            exit_status, setup_failure.c_str(), observed.failure.c_str(), seen.c_str(), clicked.c_str(),
            private_folder, image_ok);
    }
    // The folder goes only now, because the checks above read the icon from it.
    std::filesystem::remove_all(runtime.get());
    return ok ? 0 : 1;
}
