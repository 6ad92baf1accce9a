/*
 * Runs migrations against real SQLite files in a temporary folder and checks the statements sent,
 * the schema and rows left behind, and the exact error texts. Tests that need control call
 * connect() for a bare pool and then run_migrations themselves, while the others go through
 * open_database, which also makes the folder and applies the embedded migrations. A statement
 * journal hooked into the pool records the SQL, and clearing it marks where the part under test
 * begins.
 */
#include "db/migration_runner.h"

#include "db/embedded_migrations.h"
#include "db/open_database.h"
#include "db/pool.h"
#include "migration_test_support.h"
#include "support/case_name.h"
#include "support/statement_journal.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace palvo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// These constants are compared with the journal character by character, so a change of spacing in
// the runner's SQL needs the same change here.
std::string const ensure_table
    = "CREATE TABLE IF NOT EXISTS _migrations ( version BIGINT PRIMARY KEY, description "
      "TEXT NOT NULL, installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, success "
      "BOOLEAN NOT NULL, checksum BLOB NOT NULL, execution_time BIGINT NOT NULL );";
std::string const find_unfinished
    = "SELECT version FROM _migrations WHERE success = false ORDER BY version LIMIT 1";
std::string const read_applied = "SELECT version, checksum FROM _migrations ORDER BY version";
// The row goes in with an execution time of -1 inside the migration's transaction; update_time
// puts the measured value in its place after the COMMIT.
std::string const insert_row
    = "INSERT INTO _migrations ( version, description, success, checksum, execution_time ) "
      "VALUES ( ?1, ?2, TRUE, ?3, -1 )";
std::string const update_time = "UPDATE _migrations SET execution_time = ?1 WHERE version = ?2";

// The names count from 1 like the versions, the list from 0.
std::string const migration_1(db::embedded_migrations()[0].sql);
std::string const migration_2(db::embedded_migrations()[1].sql);
std::string const migration_3(db::embedded_migrations()[2].sql);

class MigrationRunnerTest : public ::testing::Test {
protected:
    // Opens the file without running migrations, so a test decides which ones are applied and
    // when. The observer is set before connecting, which lets the journal see the pool's
    // statements from the start.
    std::shared_ptr<db::Pool> connect()
    {
        db::PoolOptions options;
        options.connection.observer = journal.observer();
        auto pool = db::Pool::connect(folder / "palvo.sqlite3", options);
        EXPECT_TRUE(pool.has_value()) << pool.error().message;
        return pool.value_or(nullptr);
    }

    // What the file holds: its schema and its bookkeeping rows.
    std::vector<std::string> contents(db::Pool& pool)
    {
        std::vector<std::string> lines;
        // SQLite keeps a NULL sql for the indexes it makes by itself, for example for a primary
        // key, and those are left out here.
        auto schema
            = pool.fetch_all(db::Query { "SELECT type || ' ' || name || ': ' || sql FROM sqlite_schema "
                                         "WHERE sql IS NOT NULL ORDER BY name" });
        EXPECT_TRUE(schema.has_value()) << schema.error().message;
        for (auto const& row : schema.value_or(std::vector<db::Row> {}))
            lines.push_back(row.get<std::string>(std::size_t { 0 }).value());
        // Installation and execution times are not part of the snapshot. If the table can't be
        // read, no lines are added for it.
        auto rows = pool.fetch_all(db::Query {
            "SELECT version || ' ' || description || ' ' || success || ' ' || hex(checksum) FROM _migrations "
            "ORDER BY version" });
        for (auto const& row : rows.value_or(std::vector<db::Row> {}))
            lines.push_back(row.get<std::string>(std::size_t { 0 }).value());
        return lines;
    }

    // Tells whether the second migration has run, since that one drops the column. A missing tasks
    // table gives no rows either and so also counts as false.
    bool has_status_column(db::Pool& pool)
    {
        auto found = pool.fetch_all(
            db::Query { "SELECT name FROM pragma_table_info('tasks') WHERE name = 'status'" });
        return found && !found->empty();
    }

    // The pools are locals of the test bodies, so they are gone before the journal they report to
    // and the folder that holds their file.
    TempDir folder;
    StatementJournal journal;
};

TEST_F(MigrationRunnerTest, FirstStartCreatesTheFolderTheFileAndOneRowPerMigration)
{
    auto file = folder / "data" / "ca.brenic.palvo" / "palvo.sqlite3";
    auto pool = db::open_database(file);
    ASSERT_TRUE(pool.has_value()) << pool.error().message;

    EXPECT_TRUE(std::filesystem::exists(file));
    auto permissions = std::filesystem::status(file.parent_path()).permissions();
    // Masked to the permission bits, the folder must be exactly 0700: everything for the owner,
    // nothing for group or others.
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    // A SHA-384 digest has 48 bytes, hence the 48 in the expected lines. The last column is 1 when
    // the time is not negative, which proves that the initial -1 was replaced.
    auto rows = (*pool)->fetch_all(db::Query { "SELECT version, description, success, length(checksum), "
                                               "execution_time >= 0 FROM _migrations ORDER BY version" });
    ASSERT_TRUE(rows.has_value()) << rows.error().message;
    std::vector<std::string> seen;
    for (auto const& row : *rows)
        seen.push_back(fmt::format("{} {} {} {} {}", *row.get<std::int64_t>("version"),
            *row.get<std::string>("description"), *row.get<std::int64_t>("success"),
            *row.get<std::int64_t>(std::size_t { 3 }), *row.get<std::int64_t>(std::size_t { 4 })));
    EXPECT_THAT(seen,
        ElementsAre(
            "1 initialize database 1 48 1", "2 remove task status 1 48 1", "3 index deleted tasks 1 48 1"));
    auto mode = (*pool)->fetch_one(db::Query { "PRAGMA journal_mode" });
    EXPECT_EQ(mode->get<std::string>(std::size_t { 0 }).value(), "wal");
}

TEST_F(MigrationRunnerTest, AnUpToDateFileRunsOnlyTheChecks)
{
    auto pool = connect();
    ASSERT_TRUE(db::run_migrations(*pool, db::embedded_migrations()).has_value());
    // Forgets the first run, so that the journal shows just what a second start sends.
    journal.clear();

    auto again = db::run_migrations(*pool, db::embedded_migrations());

    ASSERT_TRUE(again.has_value()) << again.error().message;
    EXPECT_THAT(journal.statements(), ElementsAre(ensure_table, find_unfinished, read_applied));
}

TEST_F(MigrationRunnerTest, AFileWithOnlyTheFirstMigrationGetsTheLaterOnesInOrder)
{
    auto pool = connect();
    // Passing a list of one migration leaves the file as a program that knew no later ones would.
    ASSERT_TRUE(db::run_migrations(*pool, db::embedded_migrations().first(1)).has_value());
    ASSERT_TRUE(has_status_column(*pool));
    journal.clear();

    auto result = db::run_migrations(*pool, db::embedded_migrations());

    ASSERT_TRUE(result.has_value()) << result.error().message;
    // Each pending migration has its own transaction holding its SQL and its bookkeeping row, so
    // the two are kept or lost together. The time is written after the COMMIT, outside that
    // transaction.
    EXPECT_THAT(journal.statements(),
        ElementsAre(ensure_table, find_unfinished, read_applied, "BEGIN", migration_2, insert_row, "COMMIT",
            update_time, "BEGIN", migration_3, insert_row, "COMMIT", update_time));
    EXPECT_FALSE(has_status_column(*pool));
    auto rows = pool->fetch_all(db::Query { "SELECT version FROM _migrations" });
    EXPECT_THAT(*rows, SizeIs(3));
}

// One file the runner must refuse: prepare puts it into that state through the pool, and error is
// the full message expected from the next run.
struct RefusalCase : palvo::testing::NamedCase<RefusalCase> {
    std::function<void(db::Pool&)> prepare; // the file as an earlier release left it
    std::string error;
};

class MigrationRunnerRefuses : public MigrationRunnerTest,
                               public ::testing::WithParamInterface<RefusalCase> { };

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here ends
// the helper, not the test that called it.
void apply(db::Pool& pool, std::vector<MadeMigration> const& migrations)
{
    auto made = views(migrations);
    auto applied = db::run_migrations(pool, made);
    ASSERT_TRUE(applied.has_value()) << applied.error().message;
}

// Applies migration 1 alone, so that the second one is still pending and its effect would show if
// the runner went on by mistake.
void apply_first_release(db::Pool& pool)
{
    auto applied = db::run_migrations(pool, db::embedded_migrations().first(1));
    ASSERT_TRUE(applied.has_value()) << applied.error().message;
}

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb". A CR already in the text stays and would
// then be doubled.
std::string with_crlf(std::string text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

TEST_P(MigrationRunnerRefuses, WithTheExactTextAndChangesNothing)
{
    auto pool = connect();
    GetParam().prepare(*pool);
    // The snapshot is taken after prepare, so it holds the damaged state that the refused run must
    // leave as it is.
    auto before = contents(*pool);

    auto result = db::run_migrations(*pool, db::embedded_migrations());

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, GetParam().error);
    EXPECT_EQ(contents(*pool), before);
    EXPECT_TRUE(has_status_column(*pool)); // the pending second migration did not run
}

INSTANTIATE_TEST_SUITE_P(Runner, MigrationRunnerRefuses,
    ::testing::Values(RefusalCase { "UnfinishedRow",
                          [](db::Pool& pool) {
                              apply_first_release(pool);
                              // Success 0 marks version 2 as begun but not finished. The runner
                              // must stop at such a row although it carries a migration 2 of its
                              // own.
                              ASSERT_TRUE(pool.execute(
                                  db::Query { "INSERT INTO _migrations (version, description, success, "
                                              "checksum, execution_time) VALUES (2, 'x', 0, x'00', -1)" }));
                          },
                          "migration 2 is partially applied; fix and remove row from `_migrations` table" },
        RefusalCase { "AppliedVersionNotCarried",
            [](db::Pool& pool) {
                apply_first_release(pool);
                // The embedded versions end at 3, so 4 has no counterpart. Its success of 1 keeps
                // the check for unfinished rows from answering first.
                ASSERT_TRUE(
                    pool.execute(db::Query { "INSERT INTO _migrations (version, description, success, "
                                             "checksum, execution_time) VALUES (4, 'x', 1, x'00', 5)" }));
            },
            "migration 4 was previously applied but is missing in the resolved migrations" },
        RefusalCase { "ChecksumDiffers",
            [](db::Pool& pool) {
                apply_first_release(pool);
                // Replaces the 48-byte digest with a single zero byte; the schema itself stays
                // correct, so the stored checksum alone causes the refusal.
                ASSERT_TRUE(
                    pool.execute(db::Query { "UPDATE _migrations SET checksum = x'00' WHERE version = 1" }));
            },
            "migration 1 was previously applied but has been modified" },
        RefusalCase { "TextWithCrBeforeEachLf",
            [](db::Pool& pool) {
                // The runner accepts this text on a new file and stores its digest. The embedded
                // text has bare LFs and thus another digest, so the next run sees a modified
                // migration even though the SQL means the same.
                apply(pool, { MadeMigration { 1, "initialize database", with_crlf(migration_1) } });
            },
            "migration 1 was previously applied but has been modified" },
        RefusalCase { "TextWithAChangedComment",
            [](db::Pool& pool) {
                std::string changed = migration_1;
                // The text of migration 1 must contain "Creates", as find() gives no usable index
                // otherwise. One letter in another case is enough to change the digest.
                changed[changed.find("Creates")] = 'c';
                apply(pool, { MadeMigration { 1, "initialize database", changed } });
            },
            "migration 1 was previously applied but has been modified" }),
    case_name);

TEST_F(MigrationRunnerTest, AMigrationFailingAtItsThirdStatementLeavesNoTrace)
{
    auto pool = connect();
    // The first two are the real migrations; the third creates two tables and then inserts into
    // one that doesn't exist, so there is work to undo when it fails.
    std::vector<MadeMigration> migrations {
        MadeMigration { 1, "initialize database", migration_1 },
        MadeMigration { 2, "remove task status", migration_2 },
        MadeMigration { 3, "add two tables",
            "-- Adds two tables, then fails.\nCREATE TABLE first_table (x INTEGER);\n"
            "CREATE TABLE second_table (x INTEGER);\nINSERT INTO no_such_table VALUES (1);\n" },
    };
    auto carried = views(migrations);

    // The first pass applies 1 and 2 and fails at 3. The second finds 1 and 2 recorded and fails
    // at 3 again with the same message, which shows that the failure left no unfinished row to
    // block it.
    for (int start = 0; start < 2; ++start) { // the next start tries it again
        auto result = db::run_migrations(*pool, carried);

        // Looked at before the queries below, which would add their own statements to the journal.
        EXPECT_EQ(journal.statements().back(), "ROLLBACK");
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message,
            "while executing migration 3: error returned from database: (code: 1) no such table: "
            "no_such_table");
        auto tables = pool->fetch_all(
            db::Query { "SELECT name FROM sqlite_schema WHERE name IN ('first_table', 'second_table')" });
        // SQLite rolls back CREATE TABLE like any other change, so neither table may remain.
        EXPECT_THAT(*tables, SizeIs(0));
        auto versions = pool->fetch_all(db::Query { "SELECT version FROM _migrations ORDER BY version" });
        EXPECT_THAT(*versions, SizeIs(2)); // the migrations before it stay applied
    }
}

TEST_F(MigrationRunnerTest, AFileThatIsNotADatabaseStopsTheStartAndIsKept)
{
    auto file = folder / "palvo.sqlite3";
    // A SQLite file begins with a fixed header, which a run of x lacks; SQLite answers with code
    // 26 when it reads it.
    std::string garbage(8192, 'x');
    write_file(file, garbage);

    auto pool = db::open_database(file);

    ASSERT_FALSE(pool.has_value());
    EXPECT_EQ(pool.error().message, "error returned from database: (code: 26) file is not a database");
    // The file must survive byte for byte: a failed open may not replace or empty what could be a
    // user's data.
    EXPECT_EQ(read_file(file), garbage);
}

TEST_F(MigrationRunnerTest, AFolderThatCannotBeMadeGivesTheSystemsMessage)
{
    // A plain file stands where the path needs a folder, so creating the folders below it fails in
    // the system call, and that text is passed on.
    write_file(folder / "blocker", "a file where a folder should be");

    auto pool = db::open_database(folder / "blocker" / "ca.brenic.palvo" / "palvo.sqlite3");

    ASSERT_FALSE(pool.has_value());
    EXPECT_EQ(pool.error().message, "Not a directory");
}

// Pins the embedded migrations to literal digests. Files in use store these digests, so an edit to
// a migration's text would make the runner refuse them; a change of schema belongs in a new
// migration with its own entry here.
TEST(EmbeddedMigrations, CarryTheReleasedTextsAndTheirDigests)
{
    auto migrations = db::embedded_migrations();
    // The loop below indexes both lists with the same i, so their sizes must agree before it
    // starts.
    ASSERT_EQ(migrations.size(), 3u);
    struct Released {
        std::int64_t version;
        std::string description;
        std::string file;
        std::string digest;
    };
    std::vector<Released> released {
        { 1, "initialize database", "0001_initialize_database.sql",
            "28ebbecdd532670f7bae818e8aeb7f2548e7e6fd369217706837ba4a51834e8365e47c19a7c1851edea0b36e988d969"
            "0" },
        { 2, "remove task status", "0002_remove_task_status.sql",
            "72b1777eac62b633dd8197d7a3d88edf13b0d39ca6f07c4345a145c549eeec4f9125e1b25ed823f31fd122a3cd68020"
            "b" },
        { 3, "index deleted tasks", "0003_index_deleted_tasks.sql",
            "202b39e3e3dbcf9bc8c0694bde020a06bfa7e402d33cd38be9ea802eb403e34e0eec4c1f39e0a459efaa29393546fac"
            "0" },
    };
    for (std::size_t i = 0; i < released.size(); ++i) {
        auto const& migration = migrations[i];
        SCOPED_TRACE(released[i].file);
        EXPECT_EQ(migration.version, released[i].version);
        EXPECT_EQ(migration.description, released[i].description);
        // The carried digest and one computed afresh from the carried text are both held against
        // the literal. An edited text fails here even if its carried digest was updated along with
        // it.
        EXPECT_EQ(hex(migration.checksum), released[i].digest);
        EXPECT_EQ(hex(sha384(migration.sql)), released[i].digest);
        EXPECT_EQ(migration.sql, read_file(std::filesystem::path(PALVO_MIGRATIONS_DIR) / released[i].file));
        // The digest covers the raw bytes, so a checkout that turned LF into CRLF would change it.
        EXPECT_EQ(migration.sql.find('\r'), std::string_view::npos);
        EXPECT_TRUE(migration.sql.starts_with("-- "));
        EXPECT_TRUE(migration.sql.ends_with(";\n"));
    }
}

} // namespace
} // namespace palvo::testing
