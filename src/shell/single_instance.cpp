// The single-instance guard. The first instance of a user holds an flock on
// `<runtime>/<id>-sim.lock` for its whole life and listens on `<runtime>/<id>-sic.sock`.
// A later launch finds the lock taken, connects, sends one hand-over frame
// (shell/hand_over_frame.h), waits for the one-byte answer that the first instance
// writes once its callback has run, and ends with status 0.
// Lock taken but nobody listening: the launch runs as a normal instance without a
// listener. The kernel drops the lock of a killed instance; its stale socket file is
// unlinked by the next first instance.
#include "shell/single_instance.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "base/system_error.h"
#include "base/try.h"
#include "base/utf8.h"
#include "shell/app.h"
#include "shell/log_target.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace palvo::shell {

namespace {

// A peer that sends its frame slower than this is dropped, so it cannot hold up the next launch.
constexpr auto frame_deadline = std::chrono::seconds(2);

std::string current_folder_text()
{
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    std::string folder = buffer.data();
    return is_valid_utf8(folder) ? folder : std::string {};
}

std::vector<std::string> command_line()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> args;
    std::string all = text.str();
    std::size_t start = 0;
    while (start < all.size()) {
        auto end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

// The socket's address: its path, or, when that is too long for an address
// (about 108 bytes), the same file reached through a descriptor of its folder,
// which stays open for as long as the address is used.
struct SocketAddress {
    sockaddr_un address {};
    UniqueFd folder;
};

std::optional<SocketAddress> socket_address(std::string const& path)
{
    SocketAddress result;
    result.address.sun_family = AF_UNIX;
    std::string reachable = path;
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

bool send_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        auto sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data.remove_prefix(std::size_t(sent));
    }
    return true;
}

// The second launch's side: returns once the first instance answered or hung up.
void hand_over(int connection)
{
    auto payload = hand_over_payload(current_folder_text(), command_line());
    if (payload.size() > hand_over_max_payload) {
        payload.resize(hand_over_max_payload - 1); // the arguments are never used; the reveal is what counts
        payload.push_back('\0');
    }
    if (send_all(connection, frame(hand_over_data_id, payload)))
        ::shutdown(connection, SHUT_WR);
    char answer = 0;
    while (::recv(connection, &answer, 1, 0) < 0 && errno == EINTR) { }
}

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
    return result == 0 ? std::move(connection) : UniqueFd {};
}

} // namespace

void end_process_now(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// What the plugin and its listener thread share: the sockets, the stop flag, and
// whether the hand-over being served has been handled on the UI thread.
struct HandOverChannel {
    UniqueFd socket;
    UniqueFd wake; // an eventfd: readable once a stop is asked
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping { false };
    bool handled { false };

    void mark_handled()
    {
        std::lock_guard guard { mutex };
        handled = true;
        changed.notify_all();
    }
};

namespace {

// Marks the hand-over handled when the posted task dies: after it ran, or unrun
// when the UI loop drops it; either way the listener stops waiting.
class HandledMark {
public:
    explicit HandledMark(std::shared_ptr<HandOverChannel> channel)
        : m_channel(std::move(channel))
    { }
    HandledMark(HandledMark&&) noexcept = default;
    HandledMark& operator=(HandledMark&&) = delete;
    ~HandledMark()
    {
        if (m_channel)
            m_channel->mark_handled();
    }

private:
    std::shared_ptr<HandOverChannel> m_channel;
};

enum class Read { Done, Closed, Stopped };

// Reads exactly `size` bytes before the deadline, unless a stop is asked.
Read read_exact(HandOverChannel& channel, int fd, char* into, std::size_t size,
    std::chrono::steady_clock::time_point deadline)
{
    while (size > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Read::Closed;
        std::array<pollfd, 2> fds { { { fd, POLLIN, 0 }, { channel.wake.get(), POLLIN, 0 } } };
        auto ready = ::poll(fds.data(), fds.size(), int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Read::Closed;
        if (fds[1].revents != 0)
            return Read::Stopped;
        if (fds[0].revents == 0)
            continue;
        auto got = ::recv(fd, into, size, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return Read::Closed;
        into += got;
        size -= std::size_t(got);
    }
    return Read::Done;
}

bool same_user(int connection)
{
    ucred peer {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Serves one connection: a frame in, the callback on the UI thread, one byte out.
// Returns false when a stop was asked.
bool serve(std::shared_ptr<HandOverChannel> const& channel, int connection, App& app,
    SecondInstanceCallback const& callback)
{
    if (!same_user(connection)) {
        log::warn(log_target, "refused a single-instance connection from another user");
        return true;
    }
    auto deadline = std::chrono::steady_clock::now() + frame_deadline;
    std::array<char, 8> header {};
    auto read = read_exact(*channel, connection, header.data(), header.size(), deadline);
    if (read != Read::Done)
        return read != Read::Stopped;
    std::uint32_t data_id = 0;
    std::uint32_t length = 0;
    std::memcpy(&data_id, header.data(), 4);
    std::memcpy(&length, header.data() + 4, 4);
    if (length > hand_over_max_payload) {
        send_all(connection, "\1");
        return true;
    }
    std::string payload(length, '\0');
    read = read_exact(*channel, connection, payload.data(), payload.size(), deadline);
    if (read != Read::Done)
        return read != Read::Stopped;
    if (data_id == hand_over_data_id) {
        {
            std::lock_guard guard { channel->mutex };
            channel->handled = false;
        }
        auto hand = parse_hand_over(payload);
        app.post_to_ui_thread(
            [&app, callback, hand = std::move(hand), mark = HandledMark(channel)]() mutable {
                run_guarded(log_target, [&] { callback(app, std::move(hand.args), std::move(hand.cwd)); });
            });
        std::unique_lock lock { channel->mutex };
        channel->changed.wait(lock, [&] { return channel->handled || channel->stopping; });
        if (!channel->handled)
            return false;
    }
    send_all(connection, "\1");
    return true;
}

void listen_for_hand_overs(
    std::shared_ptr<HandOverChannel> channel, App& app, SecondInstanceCallback callback)
{
    for (;;) {
        std::array<pollfd, 2> fds { { { channel->socket.get(), POLLIN, 0 },
            { channel->wake.get(), POLLIN, 0 } } };
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            log::error(log_target, "single-instance listener stopped: {}", errno_message(errno));
            return;
        }
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & (POLLERR | POLLNVAL)) {
            log::error(log_target, "single-instance listener stopped: the socket failed");
            return;
        }
        UniqueFd connection { ::accept4(channel->socket.get(), nullptr, nullptr, SOCK_CLOEXEC) };
        if (connection && !serve(channel, connection.get(), app, callback))
            return;
    }
}

Expected<UniqueFd> bind_listener(std::string const& path)
{
    auto address = socket_address(path);
    if (!address)
        return std::unexpected(Error { fmt::format("socket path too long: {}", path) });
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return std::unexpected(file_step_error("remove the stale socket", path));
    UniqueFd socket { ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) };
    if (!socket)
        return std::unexpected(file_step_error("create a socket for", path));
    if (::bind(socket.get(), reinterpret_cast<sockaddr const*>(&address->address), sizeof(address->address))
        != 0)
        return std::unexpected(file_step_error("bind", path));
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(socket.get(), 16) != 0) {
        auto error = file_step_error("listen on", path);
        ::unlink(path.c_str());
        return std::unexpected(error);
    }
    return socket;
}

} // namespace

SingleInstancePlugin::SingleInstancePlugin(SecondInstanceCallback callback, EndProcess end_process)
    : m_callback(std::move(callback))
    , m_end_process(std::move(end_process))
{ }

SingleInstancePlugin::~SingleInstancePlugin()
{
    stop();
}

Expected<void> SingleInstancePlugin::initialize(App& app)
{
    auto runtime = TRY(app.runtime_folder());
    auto const& identifier = app.identity().identifier;
    auto lock_path = (runtime / (identifier + "-sim.lock")).string();
    auto socket_path = (runtime / (identifier + "-sic.sock")).string();

    UniqueFd lock { ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600) };
    if (!lock)
        return std::unexpected(file_step_error("open", lock_path));
    int locked;
    do
        locked = ::flock(lock.get(), LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno != EWOULDBLOCK)
            return std::unexpected(file_step_error("lock", lock_path));
        auto connection = connect_to(socket_path);
        if (!connection)
            return {}; // another instance holds the lock but does not listen: run on our own
        hand_over(connection.get());
        m_end_process(0);
        return std::unexpected(Error { "handed over to the running instance" });
    }

    auto socket = TRY(bind_listener(socket_path));
    auto channel = std::make_shared<HandOverChannel>();
    channel->socket = std::move(socket);
    channel->wake = UniqueFd { ::eventfd(0, EFD_CLOEXEC) };
    if (!channel->wake) {
        auto error = file_step_error("create an event for", socket_path);
        ::unlink(socket_path.c_str());
        return std::unexpected(error);
    }
    m_lock = std::move(lock);
    m_socket_path = socket_path;
    m_channel = channel;
    try {
        m_listener = std::thread(listen_for_hand_overs, channel, std::ref(app), m_callback);
    } catch (...) {
        auto text = current_exception_text();
        stop();
        return std::unexpected(
            Error { fmt::format("failed to start the single-instance listener: {}", text) });
    }
    return {};
}

void SingleInstancePlugin::on_exit(App&)
{
    stop();
}

void SingleInstancePlugin::stop()
{
    if (m_channel) {
        {
            std::lock_guard guard { m_channel->mutex };
            m_channel->stopping = true;
            m_channel->changed.notify_all();
        }
        std::uint64_t one = 1;
        (void)!::write(m_channel->wake.get(), &one, sizeof(one));
    }
    if (m_listener.joinable())
        m_listener.join();
    m_channel.reset();
    if (!m_socket_path.empty())
        ::unlink(m_socket_path.c_str());
    m_socket_path.clear();
    m_lock.reset(); // closing the descriptor releases the lock
}

} // namespace palvo::shell
