/*
 * Tests the single-instance guard from both ends of its Unix socket. In one process, the first
 * instance runs on the fake shell while raw sockets play the later launches: a framed hand-over
 * reaches the listener, goes through the app's queue to the callback, and only then is the answer
 * byte sent. With real processes, Probe starts a helper program and reads its output line by line.
 * The last test drives the plugin without a shell, over a queue that throws. Each fixture object
 * has its own temporary runtime folder, so lock and socket are not shared between tests.
 */
#include "shell/single_instance.h"

#include "base/unique_fd.h"
#include "shell/fake/fake_shell.h"
#include "shell/hand_over_frame.h"
#include "support/case_name.h"
#include "support/log_capture.h"
#include "support/stub_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; Probe copies the entries for its child.
extern char** environ;

namespace {

using namespace palvo::shell;
using palvo::UniqueFd;
using palvo::testing::TempDir;
using namespace std::string_literals;

// --- one process: the first instance on the fake shell, peers as raw sockets ---

std::string frame(std::uint32_t data_id, std::uint32_t length, std::string const& payload)
{
    // The header is two 32-bit values in the machine's own byte order. The length is passed apart
    // from the payload so that a test can announce more bytes than it sends.
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &data_id, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    return bytes + payload;
}

// Returns an empty descriptor when the connection fails, which callers check before use.
UniqueFd connect_to(std::filesystem::path const& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A path that does not fit sun_path with its terminating null is reached as
    // /proc/self/fd/<n>/<name>, which stays short however deep the folder is. The descriptor has
    // to stay open until connect() has resolved that path.
    UniqueFd folder { ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) };
    auto reachable = path.native().size() < sizeof(address.sun_path)
        ? path.native()
        : "/proc/self/fd/" + std::to_string(folder.get()) + "/" + path.filename().native();
    std::strcpy(address.sun_path, reachable.c_str());
    UniqueFd socket { ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) };
    if (::connect(socket.get(), reinterpret_cast<sockaddr const*>(&address), sizeof(address)) != 0)
        return {};
    return socket;
}

// Everything the first instance writes until it hangs up ("" when it only closed).
std::string answer_of(int socket)
{
    std::string answer;
    for (;;) {
        // A hang-up also makes poll() return 1, and recv() then gives 0 or less, which ends the
        // loop. The 20 s limit applies to each byte and turns a listener that never reacts into a
        // failed comparison instead of a hung test.
        pollfd ready { socket, POLLIN, 0 };
        if (::poll(&ready, 1, 20'000) != 1)
            return answer + "<no answer>";
        char byte;
        auto got = ::recv(socket, &byte, 1, 0);
        if (got <= 0)
            return answer;
        answer += byte;
    }
}

class FirstInstance : public testing::Test {
protected:
    void SetUp() override
    {
        shell = start_shell();
        ASSERT_TRUE(shell->start());
        ASSERT_TRUE(guard->listening());
    }

    // Builds a shell without starting it, and points guard at the new plugin even if an earlier
    // shell is still alive. The second callback records the exit status instead of ending the
    // process, so a launch that gave way to another instance would show up in ended.
    std::unique_ptr<fake::FakeShell> start_shell()
    {
        auto plugin = std::make_unique<SingleInstancePlugin>(
            [this](App&, std::vector<std::string> args, std::string cwd) {
                received.push_back({ cwd, args });
            },
            [this](int status) { ended.push_back(status); });
        guard = plugin.get();
        AppConfig config;
        config.identity = { "Palvo", "palvo", "1.0.0", "ca.brenic.palvo" };
        config.plugins.push_back(std::move(plugin));
        auto made = std::make_unique<fake::FakeShell>(std::move(config));
        made->app().set_environment("XDG_RUNTIME_DIR", runtime_variable.string());
        made->app().set_environment("XDG_CACHE_HOME", (runtime / "cache").string());
        return made;
    }

    std::filesystem::path socket_path() const { return socket_folder / "ca.brenic.palvo-sic.sock"; }

    // A well-formed hand-over, answered once the UI thread has run the callback.
    void expect_hand_over_works()
    {
        auto peer = connect_to(socket_path());
        ASSERT_TRUE(peer);
        // The folder ends at the bar and each argument ends with a null, so this is 9 bytes and
        // the whole frame 17. The string literal suffix keeps the embedded null in the count.
        auto payload = "/w|palvo\0"s;
        ASSERT_TRUE(
            ::send(peer.get(), frame(1542, payload.size(), payload).data(), 8 + payload.size(), 0) > 0);
        // Counting after the send is still in time, because the callback runs only when
        // run_until() below works through the queue.
        auto count = received.size();
        ASSERT_TRUE(shell->app().run_until([&] { return received.size() > count; }));
        EXPECT_EQ(received.back(), (HandOver { "/w", { "palvo" } }));
        EXPECT_EQ(answer_of(peer.get()), "\1");
    }

    TempDir runtime;
    std::filesystem::path runtime_variable { runtime.path() }; // XDG_RUNTIME_DIR
    std::filesystem::path socket_folder { runtime.path() }; // where the lock and socket end up
    std::vector<HandOver> received;
    std::vector<int> ended;
    SingleInstancePlugin* guard { nullptr };
    // Declared last and so destroyed first, while the vectors its callbacks write to still exist.
    std::unique_ptr<fake::FakeShell> shell;
};

TEST_F(FirstInstance, AnswersAfterTheCallbackRan)
{
    expect_hand_over_works();
    expect_hand_over_works();
    EXPECT_EQ(received.size(), 2u);
}

struct FrameCase : palvo::testing::NamedCase<FrameCase> {
    std::string bytes;
    std::string answer; // "\1" answered, "" closed
};

class BadFrame : public FirstInstance, public testing::WithParamInterface<FrameCase> { };

TEST_P(BadFrame, IsAnsweredOrClosedAndChangesNothing)
{
    auto peer = connect_to(socket_path());
    ASSERT_TRUE(peer);
    // Ending the write side afterwards shows the listener that no more bytes will come, so a short
    // frame is seen as cut off without waiting for the silent-peer limit.
    ASSERT_EQ(::send(peer.get(), GetParam().bytes.data(), GetParam().bytes.size(), 0),
        ssize_t(GetParam().bytes.size()));
    ::shutdown(peer.get(), SHUT_WR);
    EXPECT_EQ(answer_of(peer.get()), GetParam().answer);
    shell->app().run_pending();
    EXPECT_TRUE(received.empty());
    expect_hand_over_works();
}

// The over-long frame announces 65537 bytes but carries 100, and is still answered. The short
// payload announces 100 and carries 8, so it ends early and is closed without an answer.
INSTANTIATE_TEST_SUITE_P(SingleInstance, BadFrame,
    testing::Values(FrameCase { "OverLong", frame(1542, 64 * 1024 + 1, std::string(100, 'x')), "\1" },
        FrameCase { "OtherDataId", frame(7, 3, "a|\0"s), "\1" }, FrameCase { "ShortHeader", "\x06\x06", "" },
        FrameCase { "ShortPayload", frame(1542, 100, "/w|palvo"), "" }),
    palvo::testing::case_name);

TEST_F(FirstInstance, DropsAPeerThatSendsNothing)
{
    // Connected before the hand-over, so the listener has to serve a later peer while this one is
    // still silent.
    auto stalled = connect_to(socket_path());
    ASSERT_TRUE(stalled);
    expect_hand_over_works();
    EXPECT_EQ(answer_of(stalled.get()), "");
}

// The same within one process, where nothing but the listener lies between the silent
// peers' connections and the hand-over's answer: it holds on a loaded machine too.
TEST_F(FirstInstance, SilentPeersHoldUpNoHandOver)
{
    std::vector<UniqueFd> silent;
    for (int count = 0; count < 20; ++count) {
        silent.push_back(connect_to(socket_path()));
        ASSERT_TRUE(silent.back());
    }
    expect_hand_over_works();
    for (auto const& peer : silent) {
        // With a timeout of 0, poll() reports the state at this moment: 0 means neither data nor a
        // hang-up, so the peer is still connected.
        pollfd ready { peer.get(), POLLIN, 0 };
        EXPECT_EQ(::poll(&ready, 1, 0), 0) << "a silent peer was dropped before the hand-over was answered";
    }
    for (auto const& peer : silent)
        EXPECT_EQ(answer_of(peer.get()), "");
}

TEST_F(FirstInstance, ExitRemovesTheSocketAndReleasesTheLock)
{
    shell->app().exit(0);
    EXPECT_FALSE(guard->listening());
    EXPECT_FALSE(std::filesystem::exists(socket_path()));
    // The new shell is built before the assignment destroys the old one, but it starts only
    // afterwards. An empty ended shows that it did not take itself for a second launch.
    shell = start_shell();
    ASSERT_TRUE(shell->start());
    EXPECT_TRUE(guard->listening());
    EXPECT_TRUE(ended.empty());
}

TEST_F(FirstInstance, LockTakenButNobodyListeningRunsAlone)
{
    ::unlink(socket_path().c_str()); // as if the first instance had not bound it yet
    // The first shell stays alive and keeps the lock, while guard now points at the second shell's
    // plugin. With no socket to hand over to, the second one must start without listening and
    // without asking to exit.
    auto second = start_shell();
    ASSERT_TRUE(second->start());
    EXPECT_FALSE(guard->listening());
    EXPECT_TRUE(ended.empty());
}

// A runtime folder that does not exist (after su or sudo -E): a private folder
// under the cache folder stands in for it.
class MissingRuntimeFolder : public FirstInstance {
protected:
    // The constructor runs before SetUp(), so the changed paths are in place when start_shell()
    // reads them.
    MissingRuntimeFolder()
    {
        runtime_variable = runtime / "gone";
        socket_folder = runtime / "cache" / "ca.brenic.palvo" / "runtime";
    }
};

TEST_F(MissingRuntimeFolder, StartsWithAPrivateFolderInTheCache)
{
    struct stat info { };
    ASSERT_EQ(::stat(socket_folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(socket_folder / "ca.brenic.palvo-sim.lock"));
    expect_hand_over_works();
}

// A runtime path too long for a socket address: the socket is reached through its folder.
class LongRuntimeFolder : public FirstInstance {
protected:
    LongRuntimeFolder()
    {
        // The 120 characters of this one folder name already exceed the 108 bytes that Linux gives
        // sun_path.
        runtime_variable = runtime / std::string(120, 'r');
        std::filesystem::create_directories(runtime_variable);
        socket_folder = runtime_variable;
    }
};

TEST_F(LongRuntimeFolder, StillListensAndAnswers)
{
    EXPECT_TRUE(std::filesystem::exists(socket_path()));
    expect_hand_over_works();
}

// --- real processes ---

class Probe {
public:
    Probe(std::filesystem::path const& runtime, std::filesystem::path const& folder,
        std::vector<std::string> args)
    {
        std::vector<std::string> arguments { PALVO_SINGLE_INSTANCE_PROBE };
        arguments.insert(arguments.end(), args.begin(), args.end());
        std::vector<std::string> environment { "XDG_RUNTIME_DIR=" + runtime.string() };
        for (char** entry = environ; *entry; ++entry)
            if (!std::string_view(*entry).starts_with("XDG_RUNTIME_DIR="))
                environment.emplace_back(*entry);
        // Both pointer arrays are finished before fork(), so the child allocates nothing between
        // fork() and execve(), where a lock held by another thread could block it. They point into
        // the strings above, which must not change from here on.
        std::vector<char*> argv, envp;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        // Both ends close on exec, but the copy that dup2() puts on standard output does not, so
        // the child keeps only that one. The parent closes its write end too; otherwise
        // read_line() would never see the end of the output.
        std::array<int, 2> pipe_ends {};
        if (::pipe2(pipe_ends.data(), O_CLOEXEC) != 0)
            return;
        m_output = UniqueFd { pipe_ends[0] };
        m_pid = ::fork();
        // The folder is changed first, so that the program reports it as its own; a relative
        // program path would be looked up there. If either call fails, _exit() ends the child
        // without running the test program's exit handlers, and wait() gives 127.
        if (m_pid == 0) {
            ::dup2(pipe_ends[1], STDOUT_FILENO);
            if (::chdir(folder.c_str()) == 0)
                ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipe_ends[1]);
    }

    ~Probe()
    {
        // A process that was already waited for is left alone, since its id may belong to another
        // one by now.
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
    }

    // The next line it printed, or "<eof>".
    std::string read_line()
    {
        for (;;) {
            // One read can bring several lines, so buffered ones are handed out before polling
            // again. For "first\n{..." the first call returns "first" and leaves the rest for the
            // next.
            if (auto end = m_buffer.find('\n'); end != std::string::npos) {
                auto line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return line;
            }
            pollfd ready { m_output.get(), POLLIN, 0 };
            if (::poll(&ready, 1, 30'000) != 1)
                return "<silent>";
            char chunk[256];
            auto got = ::read(m_output.get(), chunk, sizeof(chunk));
            // At the end of the output, a last line without a line break is returned once; the
            // call after that gives "<eof>".
            if (got <= 0)
                return m_buffer.empty() ? "<eof>" : std::exchange(m_buffer, {});
            m_buffer.append(chunk, std::size_t(got));
        }
    }

    // The exit status, or minus the signal that ended it.
    int wait()
    {
        int status = 0;
        // A signal can interrupt waitpid() before the child has ended, so only that error is
        // retried.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    void kill_now() { ::kill(m_pid, SIGKILL); }

private:
    pid_t m_pid { -1 };
    bool m_waited { false };
    UniqueFd m_output;
    std::string m_buffer;
};

class TwoProcesses : public testing::Test {
protected:
    // Needs a listening first instance: the launch hands over "--quit" and exits with 0, and the
    // first one then ends its loop. The hand-over leaves one more line in the first one's output.
    void quit()
    {
        Probe quitter(runtime.path(), runtime.path(), { "--quit" });
        EXPECT_EQ(quitter.wait(), 0);
    }

    TempDir runtime;
    TempDir folder;
};

TEST_F(TwoProcesses, SecondLaunchHandsOverAndExitsZero)
{
    Probe first(runtime.path(), folder.path(), {});
    ASSERT_EQ(first.read_line(), "first");

    Probe second(runtime.path(), folder.path(), { "open", "w\u00f6rld" });
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(second.read_line(), "<eof>");
    // Parsing with exceptions off turns a line that is not JSON, such as "<eof>", into a value
    // that fails the comparison instead of throwing.
    auto received = nlohmann::json::parse(first.read_line(), nullptr, false);
    EXPECT_EQ(received,
        (nlohmann::json { { "args", { PALVO_SINGLE_INSTANCE_PROBE, "open", "w\u00f6rld" } },
            { "cwd", folder.path().string() } }));

    quit();
    // Comparing text works because nlohmann::json sorts object keys: "args" comes before "cwd"
    // here as in the probe, whatever order they were written in.
    EXPECT_EQ(first.read_line(),
        nlohmann::json(
            { { "args", { PALVO_SINGLE_INSTANCE_PROBE, "--quit" } }, { "cwd", runtime.path().string() } })
            .dump());
    EXPECT_EQ(first.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(runtime / "ca.brenic.palvo-sic.sock"));
}

// Silent peers connected first do not hold up a real second launch: it is answered
// while they are all still open, and each is dropped after its own limit.
TEST_F(TwoProcesses, SilentPeersHoldUpNoLaunch)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the launch's own start (exec, shadow memory) can outlast a
    // silent peer's 2 s limit; FirstInstance.SilentPeersHoldUpNoHandOver covers this build.
    GTEST_SKIP() << "the launch's own start is slower than a silent peer's limit here";
#endif
    Probe first(runtime.path(), folder.path(), {});
    ASSERT_EQ(first.read_line(), "first");
    std::vector<UniqueFd> silent;
    for (int count = 0; count < 20; ++count) {
        silent.push_back(connect_to(runtime / "ca.brenic.palvo-sic.sock"));
        ASSERT_TRUE(silent.back());
    }

    Probe second(runtime.path(), folder.path(), { "open" });
    EXPECT_EQ(second.wait(), 0);
    for (auto const& peer : silent) {
        pollfd ready { peer.get(), POLLIN, 0 };
        EXPECT_EQ(::poll(&ready, 1, 0), 0) << "a silent peer was dropped before the launch was answered";
    }
    EXPECT_EQ(first.read_line(),
        nlohmann::json(
            { { "args", { PALVO_SINGLE_INSTANCE_PROBE, "open" } }, { "cwd", folder.path().string() } })
            .dump());
    for (auto const& peer : silent)
        EXPECT_EQ(answer_of(peer.get()), "");

    quit();
    first.read_line();
    EXPECT_EQ(first.wait(), 0);
}

TEST_F(TwoProcesses, AKilledFirstInstanceDoesNotStopTheNext)
{
    Probe killed(runtime.path(), folder.path(), {});
    ASSERT_EQ(killed.read_line(), "first");
    // SIGKILL leaves no chance to clean up: the socket file stays behind, while the kernel drops
    // the lock with the process. The next launch must therefore listen despite the old file.
    killed.kill_now();
    EXPECT_EQ(killed.wait(), -SIGKILL);
    EXPECT_TRUE(std::filesystem::exists(runtime / "ca.brenic.palvo-sic.sock"));

    Probe next(runtime.path(), folder.path(), {});
    EXPECT_EQ(next.read_line(), "first");
    quit();
    EXPECT_EQ(next.wait(), 0);
}

TEST_F(TwoProcesses, LockHeldWithoutListenerRunsAsAFullInstance)
{
    // The lock belongs to this test's open file, so the probe finds it taken although no socket
    // exists. The probe is declared later and so is killed before the lock is released.
    UniqueFd lock { ::open(
        (runtime / "ca.brenic.palvo-sim.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) };
    ASSERT_EQ(::flock(lock.get(), LOCK_EX | LOCK_NB), 0);
    Probe alone(runtime.path(), folder.path(), {});
    EXPECT_EQ(alone.read_line(), "alone");
}

// --- the listener thread's own failures ---

TEST(SingleInstanceListener, AFailureInItsBodyIsLoggedAndTheProcessGoesOn)
{
    TempDir runtime;
    // Its UI queue refuses every task, as when posting runs out of memory.
    palvo::testing::StubApp app { { { "XDG_RUNTIME_DIR", runtime.path().string() } },
        [](UiTask) { throw std::runtime_error("the UI queue is full"); } };
    palvo::testing::LogCapture log;
    // No shell runs this plugin, so the test calls initialize() and on_exit() itself.
    SingleInstancePlugin guard { [](App&, std::vector<std::string>, std::string) {}, [](int) {} };
    ASSERT_TRUE(guard.initialize(app));
    ASSERT_TRUE(guard.listening());

    auto peer = connect_to(runtime.path() / "ca.brenic.palvo-sic.sock");
    ASSERT_TRUE(peer);
    auto payload = "/w|palvo\0"s;
    ASSERT_TRUE(::send(peer.get(), frame(1542, payload.size(), payload).data(), 8 + payload.size(), 0) > 0);
    EXPECT_EQ(answer_of(peer.get()), "") << "the listener ended and hung up";

    auto logged = [&] {
        return std::ranges::any_of(log.records(), [](palvo::testing::LogRecord const& record) {
            return record.level == palvo::log::Level::Error && record.target == "palvo_shell"
                && record.message.find("the UI queue is full") != std::string::npos;
        });
    };
    // The peer can see the hang-up before the error is logged, so the record is awaited for up to
    // 20 s.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!logged() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(logged());
    guard.on_exit(app); // the ended listener is joined; nothing hangs
    EXPECT_FALSE(std::filesystem::exists(runtime.path() / "ca.brenic.palvo-sic.sock"));
}

} // namespace
