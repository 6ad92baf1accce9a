#pragma once

#include "base/error.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace palvo::config {

// Decompresses one complete Brotli stream whose plain size is known. A stream that
// is corrupt, truncated, followed by other bytes or of another plain size is an error.
Expected<std::string> decompress_brotli(std::string_view stored, std::size_t plain_size);

} // namespace palvo::config
