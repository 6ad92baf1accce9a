// Descriptor ownership: one owner, closed exactly once.
#include "base/unique_fd.h"

#include <unistd.h>
#include <utility>

namespace palvo {

UniqueFd::UniqueFd(UniqueFd&& other) noexcept
    : m_fd(other.release())
{ }

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    // release() empties the other owner before reset() closes the descriptor held here, so no
    // descriptor ever has two owners.
    if (this != &other)
        reset(other.release());
    return *this;
}

UniqueFd::~UniqueFd()
{
    reset();
}

int UniqueFd::release()
{
    return std::exchange(m_fd, -1);
}

void UniqueFd::reset(int fd)
{
    // A negative value means empty: a moved-from owner closes nothing.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

} // namespace palvo
