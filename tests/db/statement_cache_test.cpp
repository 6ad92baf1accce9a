/*
 * Drives a cache of prepared statements over an in-memory SQLite connection, using its counters
 * and returned handles to tell a hit from a new preparation.
 */
#include "db/statement_cache.h"

#include "db/sqlite_handles.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

TEST(StatementCache, PreparesEachTextOnceAndDropsTheLeastRecentlyUsed)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    db::ConnectionHandle connection { raw };
    {
        // The inner scope ends the cache before the connection, whose statements must be finalized
        // before it closes.
        db::StatementCache cache { 3 };
        auto a = cache.get(raw, "SELECT 1");
        ASSERT_TRUE(cache.get(raw, "SELECT 2"));
        ASSERT_TRUE(cache.get(raw, "SELECT 3"));
        EXPECT_EQ(cache.get(raw, "SELECT 1").value(), a.value()); // a hit, and now the most recent
        EXPECT_EQ(cache.prepared_count(), 3u);

        ASSERT_TRUE(cache.get(raw, "SELECT 4")); // drops "SELECT 2"
        ASSERT_TRUE(cache.get(raw, "SELECT 1"));
        EXPECT_EQ(cache.prepared_count(), 4u);
        // "SELECT 2" was dropped, so this prepares a fifth time and pushes out "SELECT 3", by now
        // the least recently used; the size stays at 3.
        ASSERT_TRUE(cache.get(raw, "SELECT 2"));
        EXPECT_EQ(cache.prepared_count(), 5u);
        EXPECT_EQ(cache.size(), 3u);
    }
}

TEST(StatementCache, AStatementThatDoesNotPrepareIsSqlitesError)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    db::ConnectionHandle connection { raw };
    sqlite3_extended_result_codes(raw, 1);
    db::StatementCache cache { 3 };

    auto statement = cache.get(raw, "SELECT FROM");

    ASSERT_FALSE(statement.has_value());
    EXPECT_EQ(
        statement.error().message, "error returned from database: (code: 1) near \"FROM\": syntax error");
    // A failed preparation takes up no place in the cache.
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace
} // namespace palvo::testing
