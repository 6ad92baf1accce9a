#pragma once

#include <string>
#include <string_view>

// UTF-8 checks the settings file needs: its text must be valid, and a path is shown
// with what is not UTF-8 replaced. (A blank file counts as absent: base/white_space.h.)
namespace palvo::settings {

bool is_valid_utf8(std::string_view);

// The bytes as UTF-8, each maximal invalid subpart replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view);

} // namespace palvo::settings
