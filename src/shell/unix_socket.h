#pragma once

#include "base/error.h"
#include "base/unique_fd.h"

#include <string>

// Unix stream sockets between the processes of one user on this machine.
namespace palvo::shell {

// A connection to the socket at the path; empty when nobody listens there.
UniqueFd connect_to(std::string const& path);

// A non-blocking listening socket at the path, readable and writable by the user only;
// a stale socket file there is replaced.
Expected<UniqueFd> bind_listener(std::string const& path);

// True when the peer of the connection runs as this process's user.
bool same_user(int connection);

} // namespace palvo::shell
