#pragma once

#include <string>
#include <string_view>

// UTF-8 checks the settings file needs: its text must be valid, a blank file
// counts as absent, and a path is shown with what is not UTF-8 replaced.
namespace palvo::settings {

bool is_valid_utf8(std::string_view);

// True when every character has the Unicode White_Space property (also for "").
// Only meaningful for valid UTF-8.
bool is_white_space_only(std::string_view);

// The bytes as UTF-8, each maximal invalid subpart replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view);

} // namespace palvo::settings
