// The per-connection cache of prepared statements: repeated texts are not prepared again.
#include "db/statement_cache.h"

#include <utility>

namespace palvo::db {

StatementCache::StatementCache(std::size_t capacity)
    : m_capacity(capacity == 0 ? 1 : capacity) // the statement in use is always kept
{ }

Result<sqlite3_stmt*> StatementCache::get(sqlite3* connection, std::string const& sql)
{
    if (auto found = m_by_sql.find(sql); found != m_by_sql.end()) {
        // Relinks the entry at the front without copying it; iterators stay valid, so the index
        // needs no update.
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return found->second->statement.get();
    }

    sqlite3_stmt* raw = nullptr;
    int status = sqlite3_prepare_v3(
        connection, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // Owned before the checks, so the early returns cannot leak it.
    StatementHandle statement { raw };
    if (status != SQLITE_OK)
        return std::unexpected(
            DatabaseError::from_sqlite(sqlite3_extended_errcode(connection), sqlite3_errmsg(connection)));
    // SQLite reports success with a null statement for empty or comment-only text.
    if (!statement)
        return std::unexpected(DatabaseError::other("statement text holds no statement"));
    ++m_prepared_count;

    // Evicting after the prepare means a bad text costs no cached entry. The index key views the
    // entry's own string, so it is erased while that string still exists.
    if (m_entries.size() >= m_capacity) {
        m_by_sql.erase(m_entries.back().sql);
        m_entries.pop_back();
    }
    m_entries.push_front(Entry { sql, std::move(statement) });
    // Keyed by the stored copy, since the caller's string may die first.
    m_by_sql.emplace(m_entries.front().sql, m_entries.begin());
    return m_entries.front().statement.get();
}

} // namespace palvo::db
