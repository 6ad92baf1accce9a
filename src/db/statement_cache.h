#pragma once

#include "db/database_error.h"
#include "db/sqlite_handles.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace palvo::db {

// Owned by its connection thread. Prepared statements by text, the least recently
// used finalized first once the capacity is reached.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity);
    StatementCache(StatementCache&&) = default;
    StatementCache& operator=(StatementCache&&) = default;

    // The statement for this text, prepared on first use. Reset and unbound.
    Result<sqlite3_stmt*> get(sqlite3* connection, std::string const& sql);

    std::size_t size() const { return m_entries.size(); }
    std::size_t capacity() const { return m_capacity; }
    // How many texts were prepared since the cache was made (tests and diagnostics).
    std::uint64_t prepared_count() const { return m_prepared_count; }

private:
    struct Entry {
        std::string sql;
        StatementHandle statement;
    };

    std::size_t m_capacity;
    std::uint64_t m_prepared_count { 0 };
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> m_by_sql;
};

} // namespace palvo::db
