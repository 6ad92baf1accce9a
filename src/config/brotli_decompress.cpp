// Brotli decompression of one embedded file: the stream goes through one 4,096-byte
// output buffer into a body reserved at the plain size, so a body never reallocates.
#include "config/brotli_decompress.h"

#include <brotli/decode.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <memory>

namespace palvo::config {

namespace {
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using DecoderPtr = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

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

    std::string body;
    body.reserve(plain_size);
    std::array<std::uint8_t, 4096> buffer;
    auto const* next_in = reinterpret_cast<std::uint8_t const*>(stored.data());
    std::size_t available_in = stored.size();
    BrotliDecoderResult result;
    do {
        std::uint8_t* next_out = buffer.data();
        std::size_t available_out = buffer.size();
        result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        std::size_t produced = buffer.size() - available_out;
        if (produced > plain_size - body.size())
            return std::unexpected(failure(fmt::format("holds more than {} bytes", plain_size)));
        body.append(reinterpret_cast<char const*>(buffer.data()), produced);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);

    if (result == BROTLI_DECODER_RESULT_ERROR)
        return std::unexpected(failure(fmt::format(
            "is corrupt ({})", BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())))));
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return std::unexpected(failure("is truncated"));
    if (available_in != 0)
        return std::unexpected(failure("is followed by other bytes"));
    if (body.size() != plain_size)
        return std::unexpected(failure(fmt::format("holds {} bytes, not {}", body.size(), plain_size)));
    return body;
}

} // namespace palvo::config
