// Helpers of the store benchmarks; the benchmark's main thread uses them.
#include "bench_support.h"

#include "lib/command_registry.h"
#include "shell/invocation.h"

#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>

namespace palvo::bench {

namespace {

struct BenchFolder {
    // mkdtemp replaces the X's in place, so it needs a writable string, and pattern then holds the
    // real name.
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "palvo-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~BenchFolder()
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Takes the one answer of a dispatched call; a rejection is marked with a leading "!".
class AnswerSink final : public shell::ReplySink {
public:
    // Keeps a reference, so the promise must outlive the sink. It can be set once; a second answer
    // would throw.
    explicit AnswerSink(std::promise<std::string>& answer)
        : m_answer(answer)
    { }
    void resolve(std::string json) override { m_answer.set_value(std::move(json)); }
    void reject(std::string json) override { m_answer.set_value("!" + json); }

private:
    std::promise<std::string>& m_answer;
};

} // namespace

std::filesystem::path const& bench_folder()
{
    // Made on the first call and destroyed at program exit, which removes the folder.
    static BenchFolder folder;
    return folder.path;
}

void check(int status, sqlite3* connection)
{
    if (status != SQLITE_OK && status != SQLITE_ROW && status != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(connection));
}

db::ConnectionHandle open_direct(std::filesystem::path const& file)
{
    sqlite3* raw = nullptr;
    db::ConnectionHandle connection { nullptr };
    // Without the CREATE flag a missing file is an error. NOMUTEX means that threads must not use
    // the connection at the same time.
    int status = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the check, because SQLite usually hands out a connection even when opening
    // fails, and it must still be closed.
    connection.reset(raw);
    check(status, raw);
    sqlite3_busy_timeout(raw, 5000);
    check(
        sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; ", nullptr, nullptr, nullptr),
        raw);
    return connection;
}

std::string dispatch(CommandRegistry const& registry, shell::App& app, std::string command, std::string body)
{
    std::promise<std::string> answer;
    auto future = answer.get_future();
    shell::Invocation call { std::move(command), std::move(body), &app, nullptr,
        shell::Reply { std::make_unique<AnswerSink>(answer) } };
    // No answer would arrive for an unhandled call, so waiting on the future would block for good.
    if (!registry.handle_invoke(call))
        return "!not handled";
    return future.get();
}

} // namespace palvo::bench
