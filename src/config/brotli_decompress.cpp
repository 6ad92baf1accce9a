// Brotli decompression of one embedded file, straight into a body buffer sized from
// the recorded plain size: no staging buffer, no reallocation, and the decoder's fast
// path (several times quicker here than draining it through small chunks).
#include "config/brotli_decompress.h"

#include "base/c_ptr.h"

#include <brotli/decode.h>
#include <fmt/format.h>

#include <cstdint>
#include <memory>

namespace palvo::config {

namespace {
using DecoderPtr = CPtr<BrotliDecoderState, &BrotliDecoderDestroyInstance>;

Error failure(std::string_view why)
{
    return Error(fmt::format("the Brotli stream {}", why));
}
} // namespace

Expected<std::string> decompress_brotli(std::string_view stored, std::size_t plain_size)
{
    DecoderPtr decoder { BrotliDecoderCreateInstance(nullptr, nullptr, nullptr) };
    if (!decoder)
        return std::unexpected(failure("decoder could not be created"));

    // One extra byte of room tells a stream that holds more than recorded.
    std::string body(plain_size + 1, '\0');
    auto const* next_in = reinterpret_cast<std::uint8_t const*>(stored.data());
    std::size_t available_in = stored.size();
    auto* next_out = reinterpret_cast<std::uint8_t*>(body.data());
    std::size_t available_out = body.size();
    auto result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    body.resize(body.size() - available_out);

    if (result == BROTLI_DECODER_RESULT_ERROR)
        return std::unexpected(failure(fmt::format(
            "is corrupt ({})", BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())))));
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT || body.size() > plain_size)
        return std::unexpected(failure(fmt::format("holds more than {} bytes", plain_size)));
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return std::unexpected(failure("is truncated"));
    if (available_in != 0)
        return std::unexpected(failure("is followed by other bytes"));
    if (body.size() != plain_size)
        return std::unexpected(failure(fmt::format("holds {} bytes, not {}", body.size(), plain_size)));
    return body;
}

} // namespace palvo::config
