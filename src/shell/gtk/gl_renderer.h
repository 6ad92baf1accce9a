#pragma once

#include <span>

namespace palvo::shell::gtk {

enum class GlRenderer {
    Hardware, // a GL device that is not a software rasteriser, or one that cannot be told apart
    Software, // only software devices (llvmpipe, softpipe, swrast), or Mesa told to use them
    Missing, // no GL device at all
};

// Any thread, before or after GTK starts. What GL the web views would draw with, from EGL's
// list of devices: no display is opened and no driver is loaded, so it costs a few
// milliseconds. Where EGL cannot list its devices the answer is Hardware, WebKit's own default.
GlRenderer probe_gl_renderer();

// What a device list means, given each device's EGL extension list (null for none): no
// device is Missing, only software ones Software, any other Hardware.
GlRenderer renderer_of_devices(std::span<char const* const> device_extensions);

} // namespace palvo::shell::gtk
