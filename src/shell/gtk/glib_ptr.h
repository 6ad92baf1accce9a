#pragma once

#include <glib.h>

#include <memory>

namespace palvo::shell::gtk {

// Owners for GLib's plain (non-GObject) allocations.
struct GFreeDeleter {
    void operator()(void* data) const { g_free(data); }
};
struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GVariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};

using GCharPtr = std::unique_ptr<char, GFreeDeleter>;
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

} // namespace palvo::shell::gtk
