// Script hashes of the embedded modules, through GLib's checksum and Base64.
#include "embed_assets/script_hash.h"

#include <glib.h>

#include <array>
#include <memory>

namespace palvo::tools {

namespace {
struct ChecksumDeleter {
    void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};
struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
} // namespace

std::string script_hash(std::string_view script)
{
    std::unique_ptr<GChecksum, ChecksumDeleter> checksum { g_checksum_new(G_CHECKSUM_SHA256) };
    g_checksum_update(
        checksum.get(), reinterpret_cast<guchar const*>(script.data()), static_cast<gssize>(script.size()));
    std::array<guint8, 32> digest;
    gsize digest_size = digest.size();
    g_checksum_get_digest(checksum.get(), digest.data(), &digest_size);
    std::unique_ptr<gchar, GFreeDeleter> base64 { g_base64_encode(digest.data(), digest_size) };
    return "'sha256-" + std::string(base64.get()) + "'";
}

} // namespace palvo::tools
