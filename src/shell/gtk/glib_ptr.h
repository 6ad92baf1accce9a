#pragma once

#include "base/c_ptr.h"

#include <glib.h>

namespace palvo::shell::gtk {

// Owners for GLib's plain (non-GObject) allocations.
using GCharPtr = CPtr<char, &g_free>;
using GBytesPtr = CPtr<GBytes, &g_bytes_unref>;
using GErrorPtr = CPtr<GError, &g_error_free>;
using GVariantPtr = CPtr<GVariant, &g_variant_unref>;

} // namespace palvo::shell::gtk
