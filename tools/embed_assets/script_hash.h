#pragma once

#include <string>
#include <string_view>

namespace palvo::tools {

// The hash source of a script for a content security policy: "'sha256-<Base64 of the
// SHA-256 digest>'".
std::string script_hash(std::string_view script);

} // namespace palvo::tools
