#pragma once

#include "base/error.h"

#include <string>
#include <string_view>

namespace palvo::tools {

// One complete Brotli stream of the bytes at quality 11, with the smallest window
// that holds the whole input: no loss of ratio, and the decoder's ring buffer stays
// no larger than the file.
Expected<std::string> compress_brotli(std::string_view plain);

} // namespace palvo::tools
