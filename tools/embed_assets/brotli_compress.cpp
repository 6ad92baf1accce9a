// Build-time compression of the embedded pages.
#include "embed_assets/brotli_compress.h"

#include <brotli/encode.h>

#include <cstdint>

namespace palvo::tools {

namespace {
// Compresses a whole input in one call, into a buffer of the worst-case size, with the smallest
// window whose 2^bits - 16 bytes cover it: 1008 bytes fit 10 bits, 1009 need 11.
int window_bits_for(std::size_t size)
{
    int bits = BROTLI_MIN_WINDOW_BITS;
    while (bits < BROTLI_MAX_WINDOW_BITS && (std::size_t { 1 } << bits) - 16 < size)
        ++bits;
    return bits;
}
} // namespace

Expected<std::string> compress_brotli(std::string_view plain)
{
    std::string stored(BrotliEncoderMaxCompressedSize(plain.size()), '\0');
    // Goes in as the room in the buffer and comes out as the stream's length, which the resize
    // cuts to.
    std::size_t stored_size = stored.size();
    if (stored.empty() // the bound overflowed
        || !BrotliEncoderCompress(BROTLI_MAX_QUALITY, window_bits_for(plain.size()), BROTLI_MODE_GENERIC,
            plain.size(), reinterpret_cast<std::uint8_t const*>(plain.data()), &stored_size,
            reinterpret_cast<std::uint8_t*>(stored.data())))
        return std::unexpected(Error("Brotli compression failed"));
    stored.resize(stored_size);
    return stored;
}

} // namespace palvo::tools
