#pragma once

#include "db/sql_text.h"
#include "db/value.h"

#include <string>
#include <utility>
#include <vector>

namespace palvo::db {

class QueryBuilder;

// A statement's text and the values bound to its placeholders, in placeholder order
// (plain "?" and numbered "?N" alike: the value at index i binds to parameter i + 1).
class Query {
public:
    Query(SqlText text, std::vector<Value> values = {})
        : m_sql(text.text())
        , m_values(std::move(values))
    { }

    std::string const& sql() const { return m_sql; }
    std::vector<Value> const& values() const { return m_values; }

private:
    friend class QueryBuilder;
    struct Assembled { };
    Query(Assembled, std::string sql, std::vector<Value> values)
        : m_sql(std::move(sql))
        , m_values(std::move(values))
    { }

    std::string m_sql;
    std::vector<Value> m_values;
};

} // namespace palvo::db
