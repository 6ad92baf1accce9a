#include "base/unique_fd.h"
#include "base/write_all.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace palvo {
namespace {

struct SocketPair {
    UniqueFd ours;
    UniqueFd theirs;
};

SocketPair socket_pair()
{
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    return { UniqueFd { fds[0] }, UniqueFd { fds[1] } };
}

// More than a socket's buffer holds: the bytes go in several sends.
TEST(SendAllBytes, SendsEveryByteWhileThePeerReads)
{
    auto sockets = socket_pair();
    std::string const bytes(4 * 1024 * 1024, 'x');
    std::string received;
    std::thread reader([&] {
        char chunk[65536];
        for (;;) {
            auto got = ::read(sockets.theirs.get(), chunk, sizeof(chunk));
            if (got <= 0)
                return;
            received.append(chunk, std::size_t(got));
        }
    });
    auto sent = send_all_bytes(sockets.ours.get(), bytes);
    sockets.ours.reset();
    reader.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received.size(), bytes.size());
}

// With SIGPIPE's default action a send that raised it would end the test process.
TEST(SendAllBytes, FailsWithEpipeWhenThePeerIsGone)
{
    auto previous = std::signal(SIGPIPE, SIG_DFL);
    auto sockets = socket_pair();
    sockets.theirs.reset();
    auto sent = send_all_bytes(sockets.ours.get(), "\1");
    std::signal(SIGPIPE, previous);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error(), EPIPE);
}

} // namespace
} // namespace palvo
