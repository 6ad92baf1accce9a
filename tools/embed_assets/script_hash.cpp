// Script hashes of the embedded modules, through GLib's checksum and Base64.
#include "embed_assets/script_hash.h"

#include "base/c_ptr.h"

#include <glib.h>

#include <array>
#include <memory>

namespace palvo::tools {

// Hashes the script's exact bytes and encodes the raw digest, not its hex form, as Base64; the
// single quotes are part of the returned text.
std::string script_hash(std::string_view script)
{
    CPtr<GChecksum, &g_checksum_free> checksum { g_checksum_new(G_CHECKSUM_SHA256) };
    g_checksum_update(
        checksum.get(), reinterpret_cast<guchar const*>(script.data()), static_cast<gssize>(script.size()));
    std::array<guint8, 32> digest;
    // Goes in as the room in the array and comes out as the bytes written, 32 for SHA-256.
    gsize digest_size = digest.size();
    g_checksum_get_digest(checksum.get(), digest.data(), &digest_size);
    CPtr<gchar, &g_free> base64 { g_base64_encode(digest.data(), digest_size) };
    return "'sha256-" + std::string(base64.get()) + "'";
}

} // namespace palvo::tools
