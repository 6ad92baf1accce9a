/*
 * Exercises FileLogger on real files in a temporary folder: line format, start failures, rotation
 * by size, pruning of rotated files and writes from several threads. A typical test takes the
 * fixture's options, places files if it needs them, starts a logger, writes records and compares
 * the folder's names and contents. The clock reads the fixture's m_now, which fixes both the line
 * stamps and the rotated names, while console and error output go to captured streams. Files have
 * to be in place before the start, because an oversized file is rotated and old files are pruned
 * there.
 */
#include "base/file_logger.h"

#include "support/captured_stream.h"
#include "support/case_name.h"
#include "support/temp_dir.h"
#include "support/unusual_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using palvo::FileLogger;
using palvo::FileLoggerOptions;
using palvo::log::Level;
using palvo::testing::CapturedStream;
using palvo::testing::read_file;
using palvo::testing::write_file;
using std::chrono::sys_days;
using std::chrono::system_clock;

// The expected lines and rotated_name spell this instant out as text, so changing it means
// changing them too.
constexpr auto march_first = sys_days { std::chrono::year { 2026 } / 3 / 1 } + 8h + 5min + 9s;
constexpr char const* rotated_name = "Palvo_2026-03-01_08-05-09.log";

// Gives bare names of files and folders alike. The set makes comparisons independent of the
// listing order, and comparing whole sets also catches leftovers a test did not expect. A missing
// folder makes directory_iterator throw, which fails the test.
std::set<std::string> folder_entries(std::filesystem::path const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The options hold raw pointers into this fixture and a clock that captures it, so a logger must
// not outlive the test. Loggers are locals of the test bodies and are gone before these members
// are destroyed.
class FileLoggerTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return m_temp / "logs"; }
    std::filesystem::path current() const { return folder() / "Palvo.log"; }

    // Leaves the size limit and the number of kept files at the logger's defaults, which the tests
    // below show to be 1,000,000 bytes and five files. Tests that need other values change the
    // returned copy.
    FileLoggerOptions options()
    {
        return FileLoggerOptions {
            .folder = folder(),
            .product_name = "Palvo",
            .clock = [this] { return m_now; },
            .console = m_console.get(),
            .errors = m_errors.get(),
        };
    }

    // Gives null after recording a failure, since a function returning a value cannot use the
    // ASSERT macros. A caller that discards the result closes its logger at once and then checks
    // what the start alone did.
    std::shared_ptr<FileLogger> start(FileLoggerOptions options)
    {
        auto logger = FileLogger::create(std::move(options));
        if (!logger)
            ADD_FAILURE() << logger.error().message;
        return logger ? *logger : nullptr;
    }
    std::shared_ptr<FileLogger> start() { return start(options()); }

    // A folder holding these files before the logger starts.
    void prepare(std::map<std::string, std::string> const& files)
    {
        std::filesystem::create_directories(folder());
        for (auto const& [name, content] : files)
            write_file(folder() / name, content);
    }

    palvo::testing::TempDir m_temp;
    system_clock::time_point m_now { march_first };
    CapturedStream m_console;
    CapturedStream m_errors;
};

// The first text in each initialiser goes to the NamedCase base and names the case; the members
// below follow in order.
struct LineCase : palvo::testing::NamedCase<LineCase> {
    system_clock::time_point time;
    Level level;
    std::string target;
    std::string message;
    std::string line;
};

class LineFormat : public FileLoggerTest, public ::testing::WithParamInterface<LineCase> {
protected:
    // POSIX counts zone offsets westward, so XYZ-14 means UTC+14. Local time would turn 2025-12-31
    // 23:59:59 into 2026-01-01 13:59:59, which the late evening case would show in both date and
    // time. The zone is set before the test body creates its logger.
    void SetUp() override
    {
        // Fourteen hours east of UTC: a local-time slip changes the date too.
        if (char const* zone = std::getenv("TZ"))
            m_saved_zone = zone;
        ::setenv("TZ", "XYZ-14", 1);
        ::tzset();
    }
    void TearDown() override
    {
        // The zone belongs to the whole process, so it is put back for later tests; tzset makes
        // the C library read the variable again.
        if (m_saved_zone)
            ::setenv("TZ", m_saved_zone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // No value means TZ was not set, which differs from set but empty: the first is restored by
    // removing the variable.
    std::optional<std::string> m_saved_zone;
};

// The file is read while the logger is still open and without a flush, so a record must have
// reached it by the time write returns.
TEST_P(LineFormat, WritesTheSameUtcLineToBothOutputs)
{
    m_now = GetParam().time;
    auto logger = start();
    logger->write(GetParam().level, GetParam().target, GetParam().message);

    EXPECT_EQ(m_console.text(), GetParam().line);
    EXPECT_EQ(read_file(current()), GetParam().line);
}

// Beyond the levels, the cases pin the edges: 999 ms are cut off rather than rounded into the next
// day, one-digit fields get a leading zero, and line breaks inside a message stay, so one record
// can span several lines.
INSTANTIATE_TEST_SUITE_P(FileLogger, LineFormat,
    ::testing::Values(
        LineCase { "Info", march_first, Level::Info, "palvo_lib", "Palvo backend diagnostics initialized",
            "[2026-03-01][08:05:09][palvo_lib][INFO] Palvo backend diagnostics initialized\n" },
        LineCase { "Error", march_first, Level::Error, "palvo_lib::windows", "boom",
            "[2026-03-01][08:05:09][palvo_lib::windows][ERROR] boom\n" },
        LineCase { "Warn", march_first, Level::Warn, "palvo_lib::events",
            "Failed to emit tasks change event: x",
            "[2026-03-01][08:05:09][palvo_lib::events][WARN] Failed to emit tasks change event: x\n" },
        LineCase { "Debug", march_first, Level::Debug, "t", "d", "[2026-03-01][08:05:09][t][DEBUG] d\n" },
        LineCase { "Trace", march_first, Level::Trace, "t", "d", "[2026-03-01][08:05:09][t][TRACE] d\n" },
        LineCase { "UtcLateEveningIsStillTheSameDay",
            sys_days { std::chrono::year { 2025 } / 12 / 31 } + 23h + 59min + 59s + 999ms, Level::Info,
            "webview:palvo://localhost/index.js:3:7", "late",
            "[2025-12-31][23:59:59][webview:palvo://localhost/index.js:3:7][INFO] late\n" },
        LineCase { "SmallFieldsArePadded", sys_days { std::chrono::year { 2001 } / 1 / 2 } + 3h + 4min + 5s,
            Level::Info, "t", "m", "[2001-01-02][03:04:05][t][INFO] m\n" },
        LineCase { "MessageKeptAsSentEndedByOneLineFeed", march_first, Level::Info, "t", " two\r\nlines ",
            "[2026-03-01][08:05:09][t][INFO]  two\r\nlines \n" },
        LineCase { "EmptyMessage", march_first, Level::Info, "t", "", "[2026-03-01][08:05:09][t][INFO] \n" }),
    palvo::testing::case_name);

// Each folder the logger has to make gets mode 0700, the parents included and not just the last
// one. The log file exists, empty and with mode 0600, before the first record.
TEST_F(FileLoggerTest, CreatesMissingFoldersPrivatelyAndTheFileForTheUserOnly)
{
    auto deep = m_temp / "a" / "b" / "logs";
    auto with_deep_folder = options();
    with_deep_folder.folder = deep;
    auto logger = start(with_deep_folder);
    ASSERT_TRUE(logger);
    EXPECT_EQ(logger->current_file(), deep / "Palvo.log");

    struct stat info { };
    for (auto const& made : { m_temp / "a", m_temp / "a" / "b", deep }) {
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    ASSERT_EQ(::stat((deep / "Palvo.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
}

TEST_F(FileLoggerTest, AppendsToAnExistingFile)
{
    prepare({ { "Palvo.log", "earlier line\n" } });
    auto logger = start();
    logger->write(Level::Info, "t", "later");
    EXPECT_EQ(read_file(current()), "earlier line\n[2026-03-01][08:05:09][t][INFO] later\n");
}

TEST_F(FileLoggerTest, FailsToStartWhenTheFolderCannotBeMade)
{
    // A regular file stands where a parent folder is needed, so making logs below it fails with
    // ENOTDIR.
    write_file(m_temp / "plain", "a file, not a folder");
    auto blocked = options();
    blocked.folder = m_temp / "plain" / "logs";

    auto logger = FileLogger::create(blocked);
    ASSERT_FALSE(logger);
    EXPECT_EQ(logger.error().message,
        "failed to create log folder " + (m_temp / "plain" / "logs").string() + ": Not a directory");
}

TEST_F(FileLoggerTest, FailsToStartWhenTheFileCannotBeOpened)
{
    // Puts a folder at the log file's own path: the log folder is then fine and opening the file
    // is the step that fails.
    std::filesystem::create_directories(current());
    auto logger = FileLogger::create(options());
    ASSERT_FALSE(logger);
    EXPECT_EQ(logger.error().message, "failed to open log file " + current().string() + ": Is a directory");
}

struct UnusualLogCase {
    palvo::testing::UnusualFile kind;
    std::string reason; // after "failed to open log file <path>: "
    // GoogleTest finds this by argument lookup and prints the kind's name in failure messages
    // instead of the raw bytes of the case.
    friend void PrintTo(UnusualLogCase const& c, std::ostream* out) { *out << unusual_file_name(c.kind); }
};

class UnusualLogFile : public FileLoggerTest, public ::testing::WithParamInterface<UnusualLogCase> { };

// Opening must neither block (a FIFO without a reader) nor feed the log to
// something that is not a file; the start fails and the path is left alone.
TEST_P(UnusualLogFile, FailsToStartWithoutBlocking)
{
    std::filesystem::create_directories(folder());
    // Some kinds may be impossible to make on a given system; that case is then skipped rather
    // than counted as a failure.
    if (!palvo::testing::make_unusual_file(current(), GetParam().kind))
        GTEST_SKIP() << "the system refused to make it";
    auto logger = FileLogger::create(options());
    ASSERT_FALSE(logger);
    EXPECT_EQ(
        logger.error().message, "failed to open log file " + current().string() + ": " + GetParam().reason);
}

// A FIFO opened for writing without blocking and without a reader gives ENXIO, the "No such device
// or address" text. A link is expected to give the same reason as the thing it points to, so the
// target's kind decides.
INSTANTIATE_TEST_SUITE_P(FileLogger, UnusualLogFile,
    ::testing::Values(UnusualLogCase { palvo::testing::UnusualFile::Fifo, "No such device or address" },
        UnusualLogCase { palvo::testing::UnusualFile::CharacterDevice, "Operation not permitted" },
        UnusualLogCase { palvo::testing::UnusualFile::LinkToADevice, "Operation not permitted" },
        UnusualLogCase { palvo::testing::UnusualFile::LinkToAFifo, "No such device or address" },
        UnusualLogCase { palvo::testing::UnusualFile::Folder, "Is a directory" }),
    [](auto const& info) { return std::string(unusual_file_name(info.param.kind)); });

// The 17 MiB file is far past the limit. It keeps its exact size under the rotated name, and an
// empty current file takes its place before any record is written.
TEST_F(FileLoggerTest, AnOversizedFileIsRotatedAtStart)
{
    std::filesystem::create_directories(folder());
    ASSERT_TRUE(palvo::testing::make_unusual_file(current(), palvo::testing::UnusualFile::Oversized));
    auto logger = start();
    ASSERT_TRUE(logger);
    EXPECT_EQ(folder_entries(folder()), (std::set<std::string> { "Palvo.log", rotated_name }));
    EXPECT_EQ(std::filesystem::file_size(folder() / rotated_name), 17u * 1024 * 1024);
    EXPECT_EQ(read_file(current()), "");
}

struct StartSizeCase : palvo::testing::NamedCase<StartSizeCase> {
    std::size_t size;
    bool rotated;
};

class StartSize : public FileLoggerTest, public ::testing::WithParamInterface<StartSizeCase> { };

// At start a file of exactly 1,000,000 bytes is already rotated, while one of 999,999 stays.
// During writing the rule differs: a record that brings the file to exactly the limit still fits.
TEST_P(StartSize, RotatesAFileAtTheLimitAndKeepsOneBelowIt)
{
    std::string content(GetParam().size, 'x');
    prepare({ { "Palvo.log", content } });
    // The returned logger is dropped at the end of this statement, so the checks see the effect of
    // the start alone.
    start();

    if (GetParam().rotated) {
        EXPECT_EQ(folder_entries(folder()), (std::set<std::string> { "Palvo.log", rotated_name }));
        EXPECT_EQ(read_file(folder() / rotated_name), content);
        EXPECT_EQ(read_file(current()), "");
    } else {
        EXPECT_EQ(folder_entries(folder()), (std::set<std::string> { "Palvo.log" }));
        EXPECT_EQ(read_file(current()), content);
    }
}

INSTANTIATE_TEST_SUITE_P(FileLogger, StartSize,
    ::testing::Values(StartSizeCase { "BelowTheLimit", 999'999, false },
        StartSizeCase { "AtTheLimit", 1'000'000, true }, StartSizeCase { "PastTheLimit", 1'500'000, true }),
    palvo::testing::case_name);

TEST_F(FileLoggerTest, RotatesBeforeTheFirstRecordThatDoesNotFit)
{
    std::string line = "[2026-03-01][08:05:09][t][INFO] m\n";
    // The line is 34 bytes, so the filler is 999,932. That is below the limit at start, and two
    // records bring the file to 999,966 and then 1,000,000 without a rotation; the third would
    // make 1,000,034 and rotates first.
    std::string filler(1'000'000 - 2 * line.size(), 'x');
    prepare({ { "Palvo.log", filler } });
    auto logger = start();

    logger->write(Level::Info, "t", "m");
    logger->write(Level::Info, "t", "m"); // exactly at the limit: still fits
    EXPECT_EQ(std::filesystem::file_size(current()), 1'000'000u);
    EXPECT_EQ(folder_entries(folder()), (std::set<std::string> { "Palvo.log" }));

    logger->write(Level::Info, "t", "n");
    EXPECT_EQ(read_file(folder() / rotated_name), filler + line + line);
    EXPECT_EQ(read_file(current()), "[2026-03-01][08:05:09][t][INFO] n\n");
}

// The record takes 1,000,133 bytes and fits no file. Rotating an empty file would gain nothing, so
// it is written whole to the current one, and the next record moves it aside.
TEST_F(FileLoggerTest, WritesARecordLargerThanTheLimitIntoAnEmptyFile)
{
    auto logger = start();
    std::string huge(1'000'100, 'h');
    logger->write(Level::Info, "t", huge);
    EXPECT_EQ(read_file(current()), "[2026-03-01][08:05:09][t][INFO] " + huge + "\n");
    EXPECT_EQ(folder_entries(folder()), (std::set<std::string> { "Palvo.log" }));

    logger->write(Level::Info, "t", "next");
    EXPECT_EQ(read_file(folder() / rotated_name), "[2026-03-01][08:05:09][t][INFO] " + huge + "\n");
    EXPECT_EQ(read_file(current()), "[2026-03-01][08:05:09][t][INFO] next\n");
}

// The prefix is 32 bytes, so these lines take 36 to 38 bytes and a second one passes the limit of
// 40. The clock stands still, so each rotation wants the same name. At "three", the file with
// "one" moves to .bak and the one with "two" takes the rotated name; at "four" the same steps
// overwrite .bak, and "one" is gone.
TEST_F(FileLoggerTest, SetsTheEarlierFileAsideWhenASecondRotationFallsInTheSameSecond)
{
    auto small = options();
    small.size_limit = 40; // one line each
    auto logger = start(small);
    auto line = [](std::string_view message) {
        return fmt::format("[2026-03-01][08:05:09][t][INFO] {}\n", message);
    };

    for (auto message : { "one", "two", "three" })
        logger->write(Level::Info, "t", message);
    EXPECT_EQ(read_file(folder() / (std::string(rotated_name) + ".bak")), line("one"));
    EXPECT_EQ(read_file(folder() / rotated_name), line("two"));
    EXPECT_EQ(read_file(current()), line("three"));

    logger->write(Level::Info, "t", "four"); // replaces the set-aside file
    EXPECT_EQ(folder_entries(folder()),
        (std::set<std::string> { "Palvo.log", rotated_name, std::string(rotated_name) + ".bak" }));
    EXPECT_EQ(read_file(folder() / (std::string(rotated_name) + ".bak")), line("two"));
    EXPECT_EQ(read_file(folder() / rotated_name), line("three"));
    EXPECT_EQ(read_file(current()), line("four"));
}

// Seven rotated files are two too many, so those of 2025-12-31 and 2026-01-01 go. The small
// current file is not counted and keeps its content.
TEST_F(FileLoggerTest, PrunesToTheNewestFiveAtStart)
{
    // Listed out of order: the date text decides, not the listing.
    prepare({
        { "Palvo_2026-02-03_00-00-00.log", "" },
        { "Palvo_2025-12-31_23-59-59.log", "" },
        { "Palvo_2026-02-01_00-00-00.log", "" },
        { "Palvo_2026-01-15_12-00-00.log", "" },
        { "Palvo_2026-02-02_00-00-00.log", "" },
        { "Palvo_2026-01-01_00-00-00.log", "" },
        { "Palvo_2026-02-04_00-00-00.log", "" },
        { "Palvo.log", "small\n" },
    });
    start();
    EXPECT_EQ(folder_entries(folder()),
        (std::set<std::string> { "Palvo.log", "Palvo_2026-01-15_12-00-00.log",
            "Palvo_2026-02-01_00-00-00.log", "Palvo_2026-02-02_00-00-00.log", "Palvo_2026-02-03_00-00-00.log",
            "Palvo_2026-02-04_00-00-00.log" }));
    EXPECT_EQ(read_file(current()), "small\n");
}

// Seven names have the product name, an underscore and a final .log, so two must go: the empty
// date text and 2026-01-01. The .bak names and the other look-alikes neither use up a place nor
// get removed, however old their date.
TEST_F(FileLoggerTest, CountsOnlyNamesOfRotatedFiles)
{
    prepare({
        { "Palvo_.log", "" }, // empty date text: counts, sorts first
        { "Palvo_2026-01-01_00-00-00.log", "" },
        { "Palvo_2026-01-02_00-00-00.log", "" },
        { "Palvo_2026-01-03_00-00-00.log", "" },
        { "Palvo_2026-01-04_00-00-00.log", "" },
        { "Palvo_2026-01-05_00-00-00.log", "" },
        { "Palvo_notes.log", "" }, // counts, sorts after every date
        { "Palvo.log.bak", "" },
        { "Palvo_2020-01-01_00-00-00.log.bak", "" },
        { "Palvo_x.txt", "" },
        { "Palvo-2020-01-01_00-00-00.log", "" },
        { "Other_2026-01-01_00-00-00.log", "" },
    });
    start();
    EXPECT_EQ(folder_entries(folder()),
        (std::set<std::string> { "Palvo.log", "Palvo_2026-01-02_00-00-00.log",
            "Palvo_2026-01-03_00-00-00.log", "Palvo_2026-01-04_00-00-00.log", "Palvo_2026-01-05_00-00-00.log",
            "Palvo_notes.log", "Palvo.log.bak", "Palvo_2020-01-01_00-00-00.log.bak", "Palvo_x.txt",
            "Palvo-2020-01-01_00-00-00.log", "Other_2026-01-01_00-00-00.log" }));
}

// The start leaves the five rotated files alone. The record needs 34 bytes on top of the 12 in the
// file, 46 against a limit of 40, so it causes a rotation; the new file is the sixth and pushes
// out 2026-01-01.
TEST_F(FileLoggerTest, RotationKeepsFiveRotatedFilesIncludingTheNewOne)
{
    auto small = options();
    small.size_limit = 40;
    prepare({
        { "Palvo_2026-01-01_00-00-00.log", "" },
        { "Palvo_2026-01-02_00-00-00.log", "" },
        { "Palvo_2026-01-03_00-00-00.log", "" },
        { "Palvo_2026-01-04_00-00-00.log", "" },
        { "Palvo_2026-01-05_00-00-00.log", "" },
        { "Palvo.log", "full enough\n" },
    });
    auto logger = start(small);
    logger->write(Level::Info, "t", "m");
    EXPECT_EQ(folder_entries(folder()),
        (std::set<std::string> { "Palvo.log", "Palvo_2026-01-02_00-00-00.log",
            "Palvo_2026-01-03_00-00-00.log", "Palvo_2026-01-04_00-00-00.log", "Palvo_2026-01-05_00-00-00.log",
            rotated_name }));
    EXPECT_EQ(read_file(folder() / rotated_name), "full enough\n");
}

// The rotated name carries the time of the rotation, not of the records inside: the file named for
// 2027 holds a line stamped 2026.
TEST_F(FileLoggerTest, NamesTheRotatedFileByTheInjectedClockInUtc)
{
    auto small = options();
    small.size_limit = 40;
    auto logger = start(small);
    logger->write(Level::Info, "t", "one");
    m_now = sys_days { std::chrono::year { 2027 } / 11 / 9 } + 23h + 1min + 2s;
    logger->write(Level::Info, "t", "two");
    EXPECT_EQ(read_file(folder() / "Palvo_2027-11-09_23-01-02.log"), "[2026-03-01][08:05:09][t][INFO] one\n");
    EXPECT_EQ(read_file(current()), "[2027-11-09][23:01:02][t][INFO] two\n");
}

// The second record calls for a rotation, but there is no file left to rename. This must not cost
// the record: a new current file is started and no rotated file appears.
TEST_F(FileLoggerTest, StartsAFreshFileWhenTheCurrentOneVanishedBeforeRotation)
{
    auto small = options();
    small.size_limit = 40;
    auto logger = start(small);
    logger->write(Level::Info, "t", "one");
    std::filesystem::remove(current());

    logger->write(Level::Info, "t", "two");
    EXPECT_EQ(folder_entries(folder()), (std::set<std::string> { "Palvo.log" }));
    EXPECT_EQ(read_file(current()), "[2026-03-01][08:05:09][t][INFO] two\n");
}

// The rotated name is taken, so the older file must first move to .bak, where a folder blocks the
// rename. The current file is then left untouched, the console still gets the record, and the
// error output repeats the lost line. Nothing is queued: once the folder is gone, the next record
// rotates normally and "lost" stays lost.
TEST_F(FileLoggerTest, LosesOnlyTheRecordWhoseRotationFailedAndRetriesWithTheNext)
{
    auto small = options();
    small.size_limit = 40;
    auto set_aside = folder() / (std::string(rotated_name) + ".bak");
    prepare({ { rotated_name, "taken\n" }, { "Palvo.log", "full enough\n" } });
    std::filesystem::create_directories(set_aside / "in-the-way"); // the set-aside rename must fail
    auto logger = start(small);

    logger->write(Level::Info, "t", "lost");
    EXPECT_EQ(m_errors.text(),
        "failed to rename log file " + (folder() / rotated_name).string() + " to " + set_aside.string()
            + ": Is a directory; record not written to the log file: [2026-03-01][08:05:09][t][INFO] lost\n");
    EXPECT_EQ(read_file(current()), "full enough\n");
    EXPECT_EQ(m_console.text(), "[2026-03-01][08:05:09][t][INFO] lost\n");

    std::filesystem::remove_all(set_aside);
    logger->write(Level::Info, "t", "kept");
    EXPECT_EQ(read_file(set_aside), "taken\n");
    EXPECT_EQ(read_file(folder() / rotated_name), "full enough\n");
    EXPECT_EQ(read_file(current()), "[2026-03-01][08:05:09][t][INFO] kept\n");
}

TEST_F(FileLoggerTest, KeepsWritingTheFileWhenTheConsoleIsClosed)
{
    // Writing to a pipe without a reader raises SIGPIPE, which would end the test process;
    // ignored, it turns into a write error.
    std::signal(SIGPIPE, SIG_IGN); // as the process entry does
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // Declared before the logger, so the stream is closed after the logger that holds its raw
    // pointer is gone.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> broken { ::fdopen(ends[1], "w"), &std::fclose };
    ASSERT_TRUE(broken);
    auto closed_console = options();
    closed_console.console = broken.get();
    auto logger = start(closed_console);

    logger->write(Level::Info, "t", "one");
    logger->write(Level::Warn, "t", "two");
    logger->flush();
    EXPECT_EQ(
        read_file(current()), "[2026-03-01][08:05:09][t][INFO] one\n[2026-03-01][08:05:09][t][WARN] two\n");
    // The failing console is passed over silently, with no report on the error stream.
    EXPECT_EQ(m_errors.text(), "");
}

TEST_F(FileLoggerTest, WritesOnlyWholeLinesFromManyThreadsAcrossRotations)
{
    constexpr int thread_count = 8;
    constexpr int per_thread = 300;
    // Several threads may read the clock at once, so the counter is atomic and each reading gets
    // its own second.
    std::atomic<int> tick { 0 };
    auto busy = options();
    busy.size_limit = 4096;
    // The records come to 145,520 bytes, which need at least 36 files of 4096 bytes. Keeping
    // 10,000 stops pruning from removing records that are counted below.
    busy.keep_rotated = 10'000;
    // Each reading a new second, so no two rotations share a name.
    busy.clock
        = [&tick] { return system_clock::time_point { march_first } + std::chrono::seconds { tick++ }; };
    auto logger = start(busy);

    {
        // Leaving this block joins the threads, so the files and the console are complete before
        // they are read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < thread_count; ++t)
            threads.emplace_back([&logger, t] {
                for (int i = 0; i < per_thread; ++i)
                    logger->write(
                        Level::Info, fmt::format("thread{}", t), fmt::format("record {} of thread {}", i, t));
            });
    }

    // The back reference ties the thread number in the message to the one in the target, so a line
    // mixed from two threads does not match. A single digit is enough for eight threads.
    std::regex whole_line {
        R"(\[\d{4}-\d{2}-\d{2}\]\[\d{2}:\d{2}:\d{2}\]\[thread(\d)\]\[INFO\] record (\d+) of thread \1)"
    };
    // Record 17 of thread 3 becomes "3/17", and a second insert of that key fails, which exposes
    // duplicates. An ASSERT in here leaves just this lambda, but the records it skips then show up
    // in the count of 2400 below.
    auto check_lines = [&](std::string const& text, std::set<std::string>& seen) {
        ASSERT_TRUE(text.empty() || text.back() == '\n');
        std::istringstream lines { text };
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, whole_line)) << line;
            EXPECT_TRUE(seen.insert(match[1].str() + "/" + match[2].str()).second) << line;
        }
    };
    std::set<std::string> in_files;
    for (auto const& name : folder_entries(folder())) {
        auto text = read_file(folder() / name);
        EXPECT_LE(text.size(), 4096u) << name;
        check_lines(text, in_files);
    }
    std::set<std::string> on_console;
    check_lines(m_console.text(), on_console);
    EXPECT_EQ(in_files.size(), static_cast<std::size_t>(thread_count * per_thread));
    EXPECT_EQ(on_console, in_files);
    EXPECT_GT(folder_entries(folder()).size(), 10u);
    EXPECT_EQ(m_errors.text(), "");
}

} // namespace
