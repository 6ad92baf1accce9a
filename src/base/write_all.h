#pragma once

#include "base/error.h"

#include <string_view>

namespace palvo {

// Writes all the bytes to the descriptor, going on after a signal interrupts a
// write, or fails with errno.
Expected<void, int> write_all_bytes(int fd, std::string_view bytes);

// The same for a socket, whose peer gone fails with EPIPE instead of raising SIGPIPE.
Expected<void, int> send_all_bytes(int fd, std::string_view bytes);

} // namespace palvo
