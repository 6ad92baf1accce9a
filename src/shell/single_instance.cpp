// The single-instance guard. The first instance of a user holds an flock on
// `<runtime>/<id>-sim.lock` for its whole life and listens on `<runtime>/<id>-sic.sock`.
// A later launch finds the lock taken, connects, sends one hand-over frame
// (shell/hand_over_frame.h), waits for the one-byte answer that the first instance
// writes once its callback has run, and ends with status 0.
// Lock taken but nobody listening: the launch runs as a normal instance without a
// listener. The kernel drops the lock of a killed instance; its stale socket file is
// unlinked by the next first instance.
#include "shell/single_instance.h"

#include "base/run_guarded.h"
#include "base/system_error.h"
#include "base/try.h"
#include "base/utf8.h"
#include "base/write_all.h"
#include "shell/app.h"
#include "shell/hand_over_frame.h"
#include "shell/log_target.h"
#include "shell/unix_socket.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace palvo::shell {

namespace {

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

// The second launch's side: returns once the first instance answered or hung up.
void hand_over(int connection)
{
    auto payload = hand_over_payload(current_folder_text(), command_line());
    if (payload.size() > hand_over_max_payload) {
        payload.resize(hand_over_max_payload - 1); // the arguments are never used; the reveal is what counts
        payload.push_back('\0');
    }
    if (send_all_bytes(connection, frame(hand_over_data_id, payload)))
        ::shutdown(connection, SHUT_WR);
    char answer = 0;
    while (::recv(connection, &answer, 1, 0) < 0 && errno == EINTR) { }
}

} // namespace

void end_process_now(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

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
    if (m_channel)
        m_channel->request_stop();
    if (m_listener.joinable())
        m_listener.join();
    m_channel.reset();
    if (!m_socket_path.empty())
        ::unlink(m_socket_path.c_str());
    m_socket_path.clear();
    m_lock.reset(); // closing the descriptor releases the lock
}

} // namespace palvo::shell
