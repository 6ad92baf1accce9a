// The database fixture: the real pool and migrations on a throwaway file.
#include "support/database_test.h"

#include "db/open_database.h"

namespace palvo::testing {

void DatabaseTest::SetUp()
{
    m_file = m_folder / "palvo.sqlite3";
    db::PoolOptions options;
    // The observer is attached before the file is opened, so the journal also sees what opening
    // and migrating send; the clear() at the end leaves a test with only its own statements.
    options.connection.observer = m_journal.observer();
    auto pool = db::open_database(m_file, options);
    // On failure this leaves SetUp() with m_pool null; GoogleTest then skips the test body but
    // still runs TearDown().
    ASSERT_TRUE(pool.has_value()) << pool.error().message;
    m_pool = std::move(*pool);
    m_journal.clear();
}

void DatabaseTest::TearDown()
{
    m_pool.reset();
}

void DatabaseTest::exec(db::Query const& query)
{
    // ASSERT returns from exec() only, so the calling test carries on after a failure.
    auto done = m_pool->execute(query);
    ASSERT_TRUE(done.has_value()) << query.sql() << ": " << done.error().message;
}

std::int64_t DatabaseTest::scalar(db::Query const& query)
{
    auto row = m_pool->fetch_one(query);
    EXPECT_TRUE(row.has_value()) << query.sql() << ": " << row.error().message;
    // EXPECT does not stop the function, so this check keeps a failed row from being read.
    if (!row)
        return -1;
    auto value = row->get<std::int64_t>(std::size_t { 0 });
    EXPECT_TRUE(value.has_value()) << value.error().message;
    return value.value_or(-1);
}

std::int64_t DatabaseTest::count_rows(std::string const& table)
{
    // Each table has its own literal statement, because SQL cannot bind a table name as a
    // parameter.
    if (table == "tasks")
        return scalar(db::Query { "SELECT COUNT(*) FROM tasks" });
    if (table == "projects")
        return scalar(db::Query { "SELECT COUNT(*) FROM projects" });
    if (table == "task_projects")
        return scalar(db::Query { "SELECT COUNT(*) FROM task_projects" });
    ADD_FAILURE() << "no such table in the fixture: " << table;
    return -1;
}

std::int64_t DatabaseTest::insert_project(std::string const& name, bool deleted)
{
    auto inserted = m_pool->execute(db::Query {
        "INSERT INTO projects (name, deleted_at) VALUES (?, CASE WHEN ? THEN unixepoch() ELSE NULL END)",
        { name, deleted } });
    EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
    return inserted ? inserted->last_insert_id : -1;
}

} // namespace palvo::testing
