// Binding values to placeholders and reading result rows as values.
#include "db/statement.h"

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <vector>

namespace palvo::db {

// Borrows both pointers and frees neither. The statement must arrive reset and unbound, which is
// how the destructor of the previous run leaves it.
Statement::Statement(sqlite3* connection, sqlite3_stmt* statement)
    : m_connection(connection)
    , m_statement(statement)
{ }

Statement::~Statement()
{
    // Reset ends the run but keeps the bindings, so they are cleared separately; that also frees
    // SQLite's copies of bound text and blobs. The status is ignored because it repeats a failure
    // that step() has already returned.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// Reads the connection's latest error, so call it straight after the failing call, before another
// SQLite call replaces it.
DatabaseError Statement::error() const
{
    return DatabaseError::from_sqlite(sqlite3_extended_errcode(m_connection), sqlite3_errmsg(m_connection));
}

Result<void> Statement::bind(std::span<Value const> values)
{
    int expected = sqlite3_bind_parameter_count(m_statement);
    // SQLite would run an unbound placeholder as NULL, so a mismatch is refused before anything is
    // bound. The count is the highest parameter number: a text whose only placeholder is ?3
    // expects three values.
    if (static_cast<std::size_t>(expected) != values.size())
        return std::unexpected(DatabaseError::other(
            fmt::format("statement has {} placeholders but {} values were bound", expected, values.size())));
    for (int index = 1; auto const& value : values) {
        int status = std::visit(
            [&](auto const& held) {
                using T = std::decay_t<decltype(held)>;
                // Types are matched exactly, and the last branch takes what is left, which is
                // Blob; a new alternative in Value needs its own branch. SQLITE_TRANSIENT makes
                // SQLite copy text and bytes, so the values may die before step().
                if constexpr (std::is_same_v<T, Null>)
                    return sqlite3_bind_null(m_statement, index);
                else if constexpr (std::is_same_v<T, bool>)
                    return sqlite3_bind_int(m_statement, index, held ? 1 : 0);
                else if constexpr (std::is_same_v<T, std::int32_t>)
                    return sqlite3_bind_int(m_statement, index, held);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    return sqlite3_bind_int64(m_statement, index, held);
                else if constexpr (std::is_same_v<T, double>)
                    return sqlite3_bind_double(m_statement, index, held);
                else if constexpr (std::is_same_v<T, std::string>)
                    return sqlite3_bind_text64(
                        m_statement, index, held.data(), held.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                else
                    return sqlite3_bind_blob64(
                        m_statement, index, held.data(), held.size(), SQLITE_TRANSIENT);
            },
            value);
        if (status != SQLITE_OK)
            return std::unexpected(error());
        ++index;
    }
    return {};
}

Result<bool> Statement::step()
{
    int status = sqlite3_step(m_statement);
    if (status == SQLITE_ROW)
        return true;
    if (status == SQLITE_DONE)
        return false;
    return std::unexpected(error());
}

Row::Columns Statement::column_names() const
{
    int count = sqlite3_column_count(m_statement);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Null when SQLite runs out of memory; the empty name keeps later names at their column's
        // index.
        char const* name = sqlite3_column_name(m_statement, i);
        names.emplace_back(name ? name : "");
    }
    return std::make_shared<std::vector<std::string> const>(std::move(names));
}

void Statement::read_into(Row& row, Row::Columns const& columns) const
{
    // Compares pointers, not names: a row reused through one result is assigned its columns once.
    if (row.m_columns != columns)
        row.m_columns = columns;
    int count = sqlite3_column_count(m_statement);
    auto& values = row.m_values;
    values.clear();
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The type is asked for before the value is read, since a column accessor may convert the
        // value and leave its type undefined.
        switch (sqlite3_column_type(m_statement, i)) {
        case SQLITE_INTEGER:
            values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(m_statement, i)));
            break;
        case SQLITE_FLOAT:
            values.emplace_back(sqlite3_column_double(m_statement, i));
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, so the count belongs to the UTF-8 form.
            // Passing the length keeps embedded zero bytes.
            auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(m_statement, i));
            values.emplace_back(std::string(
                text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(m_statement, i))));
            break;
        }
        case SQLITE_BLOB: {
            // An empty blob arrives as a null pointer with size 0 and becomes an empty Blob,
            // distinct from Null.
            auto const* bytes = static_cast<std::uint8_t const*>(sqlite3_column_blob(m_statement, i));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, i));
            values.emplace_back(Blob(bytes, bytes + size));
            break;
        }
        default:
            values.emplace_back(Null {});
        }
    }
}

} // namespace palvo::db
