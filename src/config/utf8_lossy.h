#pragma once

#include <string>
#include <string_view>

namespace palvo::config {

// The bytes as valid UTF-8: each maximal ill-formed subsequence becomes one U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

} // namespace palvo::config
