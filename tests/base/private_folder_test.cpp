/*
 * Checks make_private_folders on real folders: which modes new and existing folders end up with,
 * and which step, path and errno a failure reports when a regular file is in the way.
 */
#include "base/private_folder.h"

#include "support/case_name.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>
#include <sys/stat.h>

namespace {

using palvo::make_private_folders;
using palvo::testing::TempDir;
using palvo::testing::write_file;

// Gives the permission bits alone, without the file type. If stat fails, the failure is recorded
// and the zeroed struct gives 0.
unsigned mode_of(std::filesystem::path const& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(PrivateFolder, MakesEachMissingFolderPrivateAndLeavesExistingOnesAsTheyAre)
{
    TempDir temp;
    std::filesystem::create_directory(temp / "shared");
    // Sets the mode outright, because the one from create_directory depends on the umask.
    std::filesystem::permissions(temp / "shared", std::filesystem::perms(0755));
    auto deep = temp / "shared" / "a" / "b";

    ASSERT_TRUE(make_private_folders(deep));
    EXPECT_EQ(mode_of(temp / "shared"), 0755u);
    EXPECT_EQ(mode_of(temp / "shared" / "a"), 0700u);
    EXPECT_EQ(mode_of(deep), 0700u);

    ASSERT_TRUE(make_private_folders(deep)) << "an existing folder is no failure";
    ASSERT_TRUE(make_private_folders(deep.string() + "/")) << "nor is a trailing slash";
    ASSERT_TRUE(make_private_folders({})) << "the empty path is the current folder";
}

struct BlockedCase : palvo::testing::NamedCase<BlockedCase> {
    std::string file; // written where a folder is needed, under the temporary folder
    std::string folder; // what is asked for, under the temporary folder
    std::string failed_path; // the path the failure names, under the temporary folder
};

// The failure names the first folder that could not be made, not the one asked for: with a file at
// plain, a request for plain/logs/deeper stops at plain/logs. A file at the requested path itself
// is reported as ENOTDIR too.
class PrivateFolderBlocked : public ::testing::TestWithParam<BlockedCase> { };

TEST_P(PrivateFolderBlocked, FailsWithNotAFolderAndLeavesTheFile)
{
    TempDir temp;
    auto const& param = GetParam();
    write_file(temp / param.file, "a file, not a folder");

    auto made = make_private_folders(temp / param.folder);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().step, std::string_view("create"));
    EXPECT_EQ(made.error().path, temp / param.failed_path);
    EXPECT_EQ(made.error().errnum, ENOTDIR);
    EXPECT_TRUE(std::filesystem::is_regular_file(temp / param.file));
}

INSTANTIATE_TEST_SUITE_P(PrivateFolder, PrivateFolderBlocked,
    ::testing::Values(BlockedCase { "AtTheFolder", "plain", "plain", "plain" },
        BlockedCase { "AtAParent", "plain", "plain/logs/deeper", "plain/logs" }),
    palvo::testing::case_name);

} // namespace
