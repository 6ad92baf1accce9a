#pragma once

#include <string>

namespace palvo {

// The greeting command's body: a one-line text with the name. Never fails.
std::string greet(std::string name);

} // namespace palvo
