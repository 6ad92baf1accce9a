/*
 * Opens both ends of a Unix stream socket named by a file path and checks who is at the other end.
 * `connect_to` and `bind_listener` both turn the path into an address through `socket_address`,
 * and keep that result alive until their system call is done. Connecting reports any failure as an
 * empty descriptor, while listening names the step that failed.
 */
#include "shell/unix_socket.h"

#include "base/system_error.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace palvo::shell {

namespace {

// The socket's address: its path, or, when that is too long for an address
// (about 108 bytes), the same file reached through a descriptor of its folder,
// which stays open for as long as the address is used.
struct SocketAddress {
    sockaddr_un address {};
    // Empty for a path that fits. Otherwise `address` names this descriptor by number, so closing
    // it early would leave the address pointing at nothing.
    UniqueFd folder;
};

std::optional<SocketAddress> socket_address(std::string const& path)
{
    SocketAddress result;
    result.address.sun_family = AF_UNIX;
    std::string reachable = path;
    // `>=` keeps a byte for the terminating zero: with a 108-byte `sun_path`, 107 characters fit
    // and 108 take the detour through the folder.
    if (path.size() >= sizeof(result.address.sun_path)) {
        std::filesystem::path file { path };
        result.folder = UniqueFd { ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) };
        if (!result.folder)
            return std::nullopt;
        reachable = fmt::format("/proc/self/fd/{}/{}", result.folder.get(), file.filename().string());
        if (reachable.size() >= sizeof(result.address.sun_path))
            return std::nullopt;
    }
    std::memcpy(result.address.sun_path, reachable.c_str(), reachable.size() + 1);
    return result;
}

} // namespace

UniqueFd connect_to(std::string const& path)
{
    auto address = socket_address(path);
    if (!address)
        return {};
    UniqueFd connection { ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) };
    if (!connection)
        return {};
    int result;
    do
        result = ::connect(
            connection.get(), reinterpret_cast<sockaddr const*>(&address->address), sizeof(address->address));
    while (result != 0 && errno == EINTR);
    // The operand of a conditional is not moved implicitly, hence the explicit `std::move`.
    return result == 0 ? std::move(connection) : UniqueFd {};
}

Expected<UniqueFd> bind_listener(std::string const& path)
{
    auto address = socket_address(path);
    if (!address)
        return std::unexpected(Error { fmt::format("socket path too long: {}", path) });
    // `bind` fails when the file already exists, so it goes first; a missing file is the normal
    // case. Nothing here asks whether somebody still listens on it, so the caller must already
    // know that it is the only instance.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return std::unexpected(file_step_error("remove the stale socket", path));
    // Non-blocking: a connection gone between poll and accept must not hold the listener.
    UniqueFd socket { ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) };
    if (!socket)
        return std::unexpected(file_step_error("create a socket for", path));
    if (::bind(socket.get(), reinterpret_cast<sockaddr const*>(&address->address), sizeof(address->address))
        != 0)
        return std::unexpected(file_step_error("bind", path));
    // The mode is set between `bind` and `listen`: until `listen` succeeds connections are
    // refused, so none can arrive under the earlier mode.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(socket.get(), 16) != 0) {
        // Built before the `unlink`, which may overwrite `errno`.
        auto error = file_step_error("listen on", path);
        ::unlink(path.c_str());
        return std::unexpected(error);
    }
    return socket;
}

// The kernel supplies the peer's identity, not the peer's own messages. A failed query counts as
// another user.
bool same_user(int connection)
{
    ucred peer {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace palvo::shell
