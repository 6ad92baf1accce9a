#include "base/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace palvo {

Expected<void, int> write_all_bytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return {};
}

} // namespace palvo
