/*
 * Makes write_file_atomically fail in two ways, during the write and at the final rename, and
 * checks the error text and that the folder still holds its single entry.
 */
#include "base/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace palvo {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TempDir folder;
    write_file(folder / "state.json", "old");
    // Passing the size limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write fail with an error instead.
    auto previous_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Lowering just the soft limit lets the old value be restored without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    auto written = write_file_atomically(folder / "state.json", std::string(1000, 'x'));

    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_signal);
    ASSERT_FALSE(written);
    // The dot after state.json matches a temporary name that extends the target's.
    EXPECT_TRUE(written.error().message.starts_with("failed to write " + (folder / "state.json.").string()))
        << written.error().message;
    EXPECT_EQ(read_file(folder / "state.json"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(AtomicFile, AFailedRenameLeavesNoTemporary)
{
    TempDir folder;
    // A file cannot be renamed over a folder, so the write succeeds and the last step fails.
    std::filesystem::create_directories(folder / "state.json" / "inside");
    auto written = write_file_atomically(folder / "state.json", "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message,
        "failed to replace " + (folder / "state.json").string() + ": Is a directory");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

} // namespace
} // namespace palvo
