#pragma once

#include "base/error.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/tray.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace palvo::shell::gtk {

// The tray image as a pixbuf; an error when its bytes do not match its size.
Expected<GObjectPtr<GdkPixbuf>> pixbuf_of(TrayIcon const&);

// The pixbuf encoded as a PNG file's bytes.
Expected<std::string> png_of(GdkPixbuf*);

// The image's pixels as StatusNotifier items carry them: ARGB, 8 bits each, in
// network byte order. `icon` must be valid (pixbuf_of accepts it).
std::vector<std::uint8_t> network_argb_of(TrayIcon const& icon);

} // namespace palvo::shell::gtk
