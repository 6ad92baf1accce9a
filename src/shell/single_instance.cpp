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

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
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

// A peer that sends its frame slower than this is dropped; each connection has its own limit.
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
// which connections' hand-overs have been handled on the UI thread.
struct HandOverChannel {
    UniqueFd socket;
    UniqueFd wake; // an eventfd: readable once a stop is asked or a hand-over was handled
    std::mutex mutex;
    bool stopping { false };
    std::vector<std::uint64_t> handled; // connections to answer

    void signal() const
    {
        std::uint64_t one = 1;
        (void)!::write(wake.get(), &one, sizeof(one)); // fails only when full, which wakes as well
    }

    void mark_handled(std::uint64_t connection)
    {
        {
            std::lock_guard guard { mutex };
            handled.push_back(connection);
        }
        signal();
    }
};

namespace {

// Marks a connection's hand-over handled when the posted task dies: after it ran,
// or unrun when the UI loop drops it; either way the connection gets its answer.
class HandledMark {
public:
    HandledMark(std::shared_ptr<HandOverChannel> channel, std::uint64_t connection)
        : m_channel(std::move(channel))
        , m_connection(connection)
    { }
    HandledMark(HandledMark&&) noexcept = default;
    HandledMark& operator=(HandledMark&&) = delete;
    ~HandledMark()
    {
        if (m_channel)
            m_channel->mark_handled(m_connection);
    }

private:
    std::shared_ptr<HandOverChannel> m_channel;
    std::uint64_t m_connection;
};

// At most this many connections are served at once; more wait in the listen backlog.
constexpr std::size_t max_connections = 64;

// How long accepting rests after it failed for want of descriptors or memory.
constexpr auto accept_pause = std::chrono::milliseconds(100);

constexpr std::size_t header_size = 8;

// One connection being served: its frame so far, then the wait for the UI thread.
struct Connection {
    UniqueFd fd;
    std::uint64_t id { 0 };
    std::chrono::steady_clock::time_point deadline; // for the whole frame
    std::string received;
    std::size_t wanted { header_size };
    bool waiting { false }; // the hand-over was posted; answered once handled
};

bool same_user(int connection)
{
    ucred peer {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

enum class Step { Reading, Waiting, Finished };

// Reads what the connection has sent; once its frame is complete, answers it or posts
// the hand-over to the UI thread. Finished connections are closed by the caller.
Step read_frame(std::shared_ptr<HandOverChannel> const& channel, Connection& connection, App& app,
    SecondInstanceCallback const& callback)
{
    std::array<char, 4096> chunk {};
    auto got = ::recv(connection.fd.get(), chunk.data(),
        std::min(chunk.size(), connection.wanted - connection.received.size()), 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return Step::Reading;
    if (got <= 0)
        return Step::Finished;
    connection.received.append(chunk.data(), std::size_t(got));
    if (connection.received.size() < connection.wanted)
        return Step::Reading;
    std::uint32_t data_id = 0;
    std::uint32_t length = 0;
    std::memcpy(&data_id, connection.received.data(), 4);
    std::memcpy(&length, connection.received.data() + 4, 4);
    if (length > hand_over_max_payload) {
        send_all(connection.fd.get(), "\1");
        return Step::Finished;
    }
    if (connection.wanted == header_size && length > 0) {
        connection.wanted += length;
        return Step::Reading;
    }
    if (data_id != hand_over_data_id) {
        send_all(connection.fd.get(), "\1");
        return Step::Finished;
    }
    auto hand = parse_hand_over(std::string_view(connection.received).substr(header_size));
    app.post_to_ui_thread(
        [&app, callback, hand = std::move(hand), mark = HandledMark(channel, connection.id)]() mutable {
            run_guarded(log_target, [&] { callback(app, std::move(hand.args), std::move(hand.cwd)); });
        });
    return Step::Waiting;
}

// Milliseconds until the first reading connection's deadline or the end of a pause
// in accepting, -1 when there is neither.
int poll_timeout(
    std::vector<Connection> const& connections, std::optional<std::chrono::steady_clock::time_point> first)
{
    for (auto const& connection : connections)
        if (!connection.waiting && (!first || connection.deadline < *first))
            first = connection.deadline;
    if (!first)
        return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*first - std::chrono::steady_clock::now());
    return int(std::max<std::int64_t>(left.count(), 0));
}

// Answers the connections whose hand-over was handled. Returns false when a stop was asked.
bool take_wake(HandOverChannel& channel, std::vector<Connection>& connections)
{
    std::uint64_t count = 0;
    (void)!::read(channel.wake.get(), &count, sizeof(count)); // empty: the lists below still decide
    std::vector<std::uint64_t> handled;
    {
        std::lock_guard guard { channel.mutex };
        if (channel.stopping)
            return false;
        handled.swap(channel.handled);
    }
    std::erase_if(connections, [&](Connection const& connection) {
        if (!connection.waiting || std::ranges::find(handled, connection.id) == handled.end())
            return false;
        send_all(connection.fd.get(), "\1");
        return true;
    });
    return true;
}

// Serves every connection on its own: a frame in (within its own deadline), the callback
// on the UI thread, one byte out. A slow or silent peer holds up nobody else.
void listen_for_hand_overs(
    std::shared_ptr<HandOverChannel> channel, App& app, SecondInstanceCallback callback)
{
    std::vector<Connection> connections;
    std::uint64_t next_id = 0;
    std::vector<pollfd> fds;
    // Set while accepting fails (out of descriptors): the listening socket stays readable,
    // so it is left alone for a moment instead of being polled in a busy loop.
    std::optional<std::chrono::steady_clock::time_point> accept_paused_until;
    for (;;) {
        if (accept_paused_until && std::chrono::steady_clock::now() >= *accept_paused_until)
            accept_paused_until.reset();
        bool accepting = connections.size() < max_connections && !accept_paused_until;
        fds.clear();
        fds.push_back({ channel->wake.get(), POLLIN, 0 });
        fds.push_back({ accepting ? channel->socket.get() : -1, POLLIN, 0 });
        for (auto const& connection : connections)
            fds.push_back({ connection.waiting ? -1 : connection.fd.get(), POLLIN, 0 });
        if (::poll(fds.data(), fds.size(), poll_timeout(connections, accept_paused_until)) < 0) {
            if (errno == EINTR)
                continue;
            log::error(log_target, "single-instance listener stopped: {}", errno_message(errno));
            return;
        }
        auto now = std::chrono::steady_clock::now();
        for (std::size_t index = 0; index < connections.size(); ++index) {
            auto& connection = connections[index];
            if (connection.waiting)
                continue;
            auto step = fds[index + 2].revents != 0 ? read_frame(channel, connection, app, callback)
                                                    : Step::Reading;
            if (step == Step::Waiting)
                connection.waiting = true;
            else if (step == Step::Finished || now >= connection.deadline)
                connection.fd.reset();
        }
        std::erase_if(connections, [](Connection const& connection) { return !connection.fd; });
        if (fds[0].revents != 0 && !take_wake(*channel, connections))
            return;
        if (fds[1].revents & (POLLERR | POLLNVAL)) {
            log::error(log_target, "single-instance listener stopped: the socket failed");
            return;
        }
        if (fds[1].revents == 0)
            continue;
        UniqueFd accepted { ::accept4(
            channel->socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK) };
        if (!accepted) {
            if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED)
                accept_paused_until = now + accept_pause;
            continue;
        }
        if (!same_user(accepted.get())) {
            log::warn(log_target, "refused a single-instance connection from another user");
            continue;
        }
        Connection connection;
        connection.fd = std::move(accepted);
        connection.id = next_id++;
        connection.deadline = now + frame_deadline;
        connections.push_back(std::move(connection));
    }
}

Expected<UniqueFd> bind_listener(std::string const& path)
{
    auto address = socket_address(path);
    if (!address)
        return std::unexpected(Error { fmt::format("socket path too long: {}", path) });
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return std::unexpected(file_step_error("remove the stale socket", path));
    // Non-blocking: a connection gone between poll and accept must not hold the listener.
    UniqueFd socket { ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) };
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
        // As every thread body: a failure ends the listener, logged, never the process.
        m_listener = std::thread([channel, &app, callback = m_callback] {
            run_guarded(log_target, [&] { listen_for_hand_overs(channel, app, callback); });
        });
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
        }
        m_channel->signal();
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
