#pragma once

#include "db/query.h"
#include "db/sql_text.h"
#include "db/value.h"

#include <string>
#include <vector>

namespace palvo::db {

// Assembles a statement from program text and bound values. Text comes only as
// SqlText; every value writes one "?" where it is bound, so placeholders and values
// always correspond by position.
class QueryBuilder {
public:
    explicit QueryBuilder(SqlText start);

    QueryBuilder& push(SqlText text);
    QueryBuilder& push_bind(Value value);

    std::string const& sql() const { return m_sql; }
    std::vector<Value> const& values() const { return m_values; }

    Query build() &&;

private:
    std::string m_sql;
    std::vector<Value> m_values;
};

} // namespace palvo::db
