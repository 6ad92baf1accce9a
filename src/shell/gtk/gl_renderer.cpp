// Telling a real GPU from a software rasteriser through EGL's device list.
#include "shell/gtk/gl_renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace palvo::shell::gtk {

namespace {

// Whether the space-separated extension list holds the name.
bool has_extension(char const* list, std::string_view name)
{
    if (!list)
        return false;
    std::string_view rest { list };
    // Compares whole names, so a longer name that merely starts with the wanted one does not
    // match. For "A B" the first pass tests "A" and the second "B", where no space is left and the
    // loop ends.
    while (!rest.empty()) {
        auto end = rest.find(' ');
        if (rest.substr(0, end) == name)
            return true;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

// Mesa's switch to software rendering, read as Mesa reads a boolean.
bool software_rendering_forced()
{
    char const* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (!value)
        return false;
    std::string_view text { value };
    return text == "1" || text == "true" || text == "yes" || text == "y";
}

} // namespace

GlRenderer renderer_of_devices(std::span<char const* const> device_extensions)
{
    if (device_extensions.empty())
        return GlRenderer::Missing;
    // One device without the software mark settles it. A null list holds no names, so it counts as
    // hardware too.
    for (auto extensions : device_extensions) {
        if (!has_extension(extensions, "EGL_MESA_device_software"))
            return GlRenderer::Hardware;
    }
    return GlRenderer::Software;
}

GlRenderer probe_gl_renderer()
{
    // Checked before the devices, because a real GPU may still be listed while Mesa is told not to
    // use it.
    if (software_rendering_forced())
        return GlRenderer::Software;
    if (!has_extension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_EXT_device_enumeration"))
        return GlRenderer::Hardware;
    // Extension functions are looked up at run time, as the EGL library need not export them.
    auto query_devices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    auto query_device_string
        = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (!query_devices || !query_device_string)
        return GlRenderer::Hardware;

    // The first call asks only for the count, the second fills the array. A count of 0 is no
    // failure: it skips the second call, and the empty list then gives Missing.
    EGLint count = 0;
    if (!query_devices(0, nullptr, &count) || count < 0)
        return GlRenderer::Hardware;
    std::vector<EGLDeviceEXT> devices(static_cast<std::size_t>(count));
    if (count > 0 && !query_devices(count, devices.data(), &count))
        return GlRenderer::Hardware;
    // The second call writes back how many devices it filled in, so unused entries are cut off
    // before they are queried.
    devices.resize(static_cast<std::size_t>(count));
    std::vector<char const*> extensions;
    for (auto device : devices)
        extensions.push_back(query_device_string(device, EGL_EXTENSIONS));
    return renderer_of_devices(extensions);
}

} // namespace palvo::shell::gtk
