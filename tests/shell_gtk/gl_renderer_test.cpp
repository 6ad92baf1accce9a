/*
 * Checks how the EGL devices' extension strings are sorted into Missing, Software or Hardware, and
 * that the live probe obeys Mesa's environment variable. The table runs renderer_of_devices on
 * fixed lists and needs no graphics at all, while the last test calls probe_gl_renderer in the
 * real process.
 */
#include "shell/gtk/gl_renderer.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using palvo::shell::gtk::GlRenderer;
using palvo::shell::gtk::probe_gl_renderer;
using palvo::shell::gtk::renderer_of_devices;

struct DeviceCase : palvo::testing::NamedCase<DeviceCase> {
    // One extension string per device, names parted by blanks; null stands for a device that gives
    // no string.
    std::vector<char const*> devices;
    GlRenderer expected;
};

class DeviceList : public ::testing::TestWithParam<DeviceCase> { };

TEST_P(DeviceList, TellsAGpuFromASoftwareRasteriser)
{
    EXPECT_EQ(renderer_of_devices(GetParam().devices), GetParam().expected);
}

// Mesa's software device names a render-node extension too; only its own mark tells it apart.
char const* const software = "EGL_MESA_device_software EGL_EXT_device_drm_render_node";
char const* const gpu = "EGL_EXT_device_drm EGL_EXT_device_drm_render_node";

// One device without the software mark is enough for Hardware, even listed after a software one,
// and a null string carries no mark. The mark must be a whole name, so a longer name starting with
// it does not count.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceList,
    ::testing::Values(DeviceCase { "NoDevice", {}, GlRenderer::Missing },
        DeviceCase { "OnlySoftware", { software }, GlRenderer::Software },
        DeviceCase { "GpuBesideSoftware", { software, gpu }, GlRenderer::Hardware },
        DeviceCase { "DeviceWithoutExtensions", { nullptr }, GlRenderer::Hardware },
        DeviceCase { "MarkOnlyAsAWholeName", { "EGL_MESA_device_software_x" }, GlRenderer::Hardware },
        DeviceCase {
            "MarkAtTheEnd", { "EGL_EXT_device_drm EGL_MESA_device_software" }, GlRenderer::Software }),
    palvo::testing::case_name);

TEST(GlRendererProbe, MesaToldToRenderInSoftwareIsSoftware)
{
    for (char const* value : { "1", "true", "yes" }) {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", value, 1);
        // A failed EXPECT lets the loop go on, so the variable is still unset at the end and does
        // not leak into later tests.
        EXPECT_EQ(probe_gl_renderer(), GlRenderer::Software) << value;
    }
    ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

} // namespace
