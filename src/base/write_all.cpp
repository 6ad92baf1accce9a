/*
 * Pushes a whole byte string through a descriptor, looping because one call may take only part of
 * it; files and sockets differ only in the call handed to the shared loop.
 */
#include "base/write_all.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace palvo {

namespace {

// `step` writes some of the bytes and returns how many, or -1 with errno.
template<typename Step> Expected<void, int> write_all_with(std::string_view bytes, Step step)
{
    while (!bytes.empty()) {
        auto written = step(bytes);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // Earlier bytes may already be out, and the caller is not told how many.
            return std::unexpected(errno);
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return {};
}

} // namespace

Expected<void, int> write_all_bytes(int fd, std::string_view bytes)
{
    return write_all_with(
        bytes, [fd](std::string_view left) { return ::write(fd, left.data(), left.size()); });
}

Expected<void, int> send_all_bytes(int fd, std::string_view bytes)
{
    return write_all_with(
        bytes, [fd](std::string_view left) { return ::send(fd, left.data(), left.size(), MSG_NOSIGNAL); });
}

} // namespace palvo
