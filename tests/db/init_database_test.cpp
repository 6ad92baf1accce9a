/*
 * Starts the database through a fake app and checks the outcome on disk and in the app's state.
 * The folder comes from the environment set on the fake, and a pool is registered in the app when
 * the whole start succeeds; the two failing starts must leave that state null.
 */
#include "db/open_database.h"

#include "db/pool.h"
#include "shell/fake/fake_app.h"
#include "support/temp_dir.h"
#include "support/test_identity.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace palvo::testing {
namespace {

TEST(InitDatabase, OpensTheFileInTheLocalDataFolderAndRegistersThePool)
{
    TempDir folder;
    shell::fake::FakeApp app { test_identity(), {} };
    app.set_environment("XDG_DATA_HOME", (folder / "data").string());

    auto result = db::init_database(app);

    ASSERT_TRUE(result.has_value()) << result.error().message;
    ASSERT_NE(app.state<db::Pool>(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "ca.brenic.palvo" / "palvo.sqlite3"));
    auto count = app.state<db::Pool>()->fetch_one(db::Query { "SELECT COUNT(*) FROM _migrations" });
    EXPECT_EQ(count->get<std::int64_t>(std::size_t { 0 }).value(), 3);
}

TEST(InitDatabase, CreatesTheDatabaseAndItsJournalFilesForTheUserAlone)
{
    TempDir folder;
    shell::fake::FakeApp app { test_identity(), {} };
    app.set_environment("XDG_DATA_HOME", (folder / "data").string());
    auto old_mask = ::umask(022); // the usual mask, under which SQLite makes 0644 files
    auto result = db::init_database(app);
    ::umask(old_mask);
    // The old mask is back before this line, because a failing ASSERT leaves the function and the
    // mask belongs to the whole process.
    ASSERT_TRUE(result.has_value()) << result.error().message;
    // In WAL mode a write needs both side files, and the pool stays open so that they still exist
    // for the checks below.
    ASSERT_TRUE(app.state<db::Pool>()->execute(db::Query { "CREATE TABLE probe (x)" }).has_value());

    auto data = folder / "data" / "ca.brenic.palvo";
    for (auto name : { "palvo.sqlite3", "palvo.sqlite3-wal", "palvo.sqlite3-shm" }) {
        struct stat info { };
        ASSERT_EQ(::stat((data / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST(InitDatabase, WithoutADataFolderFailsWithUnknownPathAndRegistersNothing)
{
    // Neither XDG_DATA_HOME nor HOME is set on this fake, so there is nothing to build a data
    // folder from.
    shell::fake::FakeApp app { test_identity(), {} };

    auto result = db::init_database(app);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, "unknown path");
    EXPECT_EQ(app.state<db::Pool>(), nullptr);
}

TEST(InitDatabase, AFailedMigrationComesBackUnchangedAndRegistersNothing)
{
    TempDir folder;
    shell::fake::FakeApp app { test_identity(), {} };
    // With HOME alone, the data folder falls back to .local/share below it.
    app.set_environment("HOME", folder.path().string());
    auto file = folder / ".local" / "share" / "ca.brenic.palvo" / "palvo.sqlite3";
    {
        // The block closes this first pool before init_database opens the same file again.
        auto pool = db::open_database(file);
        ASSERT_TRUE(pool.has_value()) << pool.error().message;
        // Version 9 is marked successful, so it passes the check for unfinished rows and fails as
        // a version the program doesn't carry.
        ASSERT_TRUE(
            (*pool)->execute(db::Query { "INSERT INTO _migrations (version, description, success, checksum, "
                                         "execution_time) VALUES (9, 'later', 1, x'00', 1)" }));
    }

    auto result = db::init_database(app);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message,
        "migration 9 was previously applied but is missing in the resolved migrations");
    EXPECT_EQ(app.state<db::Pool>(), nullptr);
}

} // namespace
} // namespace palvo::testing
