// Entry into the real shell: GTK on X11, the plugins, then the event loop.
#include "shell/gtk/run_app.h"

#include "base/fatal.h"
#include "shell/gtk/environment_switches.h"
#include "shell/gtk/gl_renderer.h"
#include "shell/gtk/gtk_app.h"
#include "shell/gtk/script_heap.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace palvo::shell::gtk {

int run_app(AppConfig config)
{
    // WebKit opens a remote-inspection server whenever these are set; only a
    // run that allows automation may have one.
    if (!automation_allowed()) {
        g_unsetenv("WEBKIT_INSPECTOR_SERVER");
        g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
    }
    // Each page's GPU painting workers hold a GL context of their own, with its own shader
    // and glyph caches: some 20 MiB each, two per page, in the one web process both windows
    // share. The pages are text and flat shapes, which the CPU painting workers raster as
    // fast; compositing stays on the GPU. The web process inherits the setting; a value the
    // user set is kept. Set here, before GTK or any plugin starts a thread.
    g_setenv("WEBKIT_SKIA_GPU_PAINTING_THREADS", "0", FALSE);
    // The web process's script heap collects the dead copies of a refetched big list sooner.
    cap_script_heap_ram();
    // Software GL (llvmpipe, softpipe, swrast) compiles the compositor's shaders on the CPU:
    // seconds in which the main window's first page does not answer. Without a GPU that view
    // paints and composites on the CPU instead; the easy-mode view keeps WebKit's default,
    // whose CPU path drops the frames painted around its window's size changes. With a GPU,
    // or when the user chose WebKit's compositing mode, nothing changes.
    bool const main_view_on_cpu
        = !std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE") && probe_gl_renderer() != GlRenderer::Hardware;

    g_set_prgname(config.identity.executable_name.c_str());
    g_set_application_name(config.identity.product_name.c_str());
    // Wayland lets no window place itself; the shell needs X11.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr))
        fatal_exit("error while running application: failed to initialize GTK: cannot open the X11 display");

    GtkApp app { std::move(config), main_view_on_cpu };
    if (auto initialized = app.initialize_plugins(); !initialized)
        fatal_exit(initialized.error().exit_text());
    return app.run();
}

} // namespace palvo::shell::gtk
