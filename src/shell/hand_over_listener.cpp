// The first instance's listener: accepts second launches on the single-instance socket,
// reads each one's hand-over frame, has the callback run on the UI thread and answers
// with one byte once it ran.
#include "shell/hand_over_listener.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "base/system_error.h"
#include "base/write_all.h"
#include "shell/app.h"
#include "shell/hand_over_frame.h"
#include "shell/log_target.h"
#include "shell/unix_socket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace palvo::shell {

void HandOverChannel::signal() const
{
    std::uint64_t one = 1;
    (void)!::write(wake.get(), &one, sizeof(one)); // fails only when full, which wakes as well
}

void HandOverChannel::mark_handled(std::uint64_t connection)
{
    {
        std::lock_guard guard { mutex };
        handled.push_back(connection);
    }
    signal();
}

void HandOverChannel::request_stop()
{
    {
        std::lock_guard guard { mutex };
        stopping = true;
    }
    signal();
}

namespace {

// A peer that sends its frame slower than this is dropped; each connection has its own limit.
constexpr auto frame_deadline = std::chrono::seconds(2);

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

// The one byte that ends a connection; a peer already gone misses nothing.
void answer(Connection const& connection)
{
    (void)send_all_bytes(connection.fd.get(), "\1");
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
        answer(connection);
        return Step::Finished;
    }
    if (connection.wanted == header_size && length > 0) {
        connection.wanted += length;
        return Step::Reading;
    }
    if (data_id != hand_over_data_id) {
        answer(connection);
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
        answer(connection);
        return true;
    });
    return true;
}

} // namespace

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

} // namespace palvo::shell
