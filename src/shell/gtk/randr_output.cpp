// The outputs as RandR describes them, read on GDK's own X connection.
#include "shell/gtk/randr_output.h"

#include "base/c_ptr.h"
#include "shell/gtk/edid.h"

#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <vector>

namespace palvo::shell::gtk {

namespace {

using ScreenResourcesPtr = CPtr<XRRScreenResources, &XRRFreeScreenResources>;
using OutputInfoPtr = CPtr<XRROutputInfo, &XRRFreeOutputInfo>;
using XDataPtr = CPtr<unsigned char, &XFree>;

// The property's bytes, or none when the output has no such property. Whether they form a valid
// EDID is left to the caller.
std::optional<std::vector<std::uint8_t>> edid_of(Display* display, RROutput output)
{
    // True asks only for an existing atom: None means no client has named EDID on this server yet,
    // so no output can carry it.
    Atom edid_atom = XInternAtom(display, "EDID", True);
    if (edid_atom == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    // The length counts 32-bit units, so 128 of them read up to 512 bytes: four EDID blocks of 128
    // bytes.
    if (XRRGetOutputProperty(display, output, edid_atom, 0, 128, False, False, AnyPropertyType, &type,
            &format, &items, &after, &raw)
        != Success)
        return std::nullopt;
    // Owned before the checks, so a value of another format is freed on return too. Format 8 is
    // what makes the item count a byte count below.
    XDataPtr data { raw };
    if (!data || format != 8)
        return std::nullopt;
    return std::vector<std::uint8_t>(data.get(), data.get() + items);
}

} // namespace

std::optional<DisplayDevice> read_output_device(std::string const& name)
{
    auto* gdk_display = gdk_display_get_default();
    if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display))
        return std::nullopt;
    auto* display = gdk_x11_display_get_xdisplay(gdk_display);
    ScreenResourcesPtr resources { XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display)) };
    if (!resources)
        return std::nullopt;
    for (int i = 0; i < resources->noutput; ++i) {
        OutputInfoPtr info { XRRGetOutputInfo(display, resources.get(), resources->outputs[i]) };
        if (!info || std::string(info->name, static_cast<std::size_t>(info->nameLen)) != name)
            continue;
        auto edid = edid_of(display, resources->outputs[i]);
        auto id = edid ? edid_hardware_id(*edid) : std::nullopt;
        DisplayDevice device;
        // Without an id the loop does not run; a longer id is cut to the field's size. The cast
        // through unsigned char keeps byte 0xE9 as 0x00E9 instead of sign-extending it to 0xFFE9.
        for (std::size_t k = 0; id && k < id->size() && k < device.device_id.size(); ++k)
            device.device_id[k] = static_cast<char16_t>(static_cast<unsigned char>((*id)[k]));
        if (info->connection == RR_Connected && info->crtc != None)
            device.state_flags = display_device_active;
        return device;
    }
    return std::nullopt;
}

} // namespace palvo::shell::gtk
