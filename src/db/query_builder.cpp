// Statement assembly: program text and one placeholder per bound value.
#include "db/query_builder.h"

#include <utility>

namespace palvo::db {

QueryBuilder::QueryBuilder(SqlText start)
    : m_sql(start.text())
{ }

QueryBuilder& QueryBuilder::push(SqlText text)
{
    m_sql += text.text();
    return *this;
}

QueryBuilder& QueryBuilder::push_bind(Value value)
{
    m_sql += '?';
    m_values.push_back(std::move(value));
    return *this;
}

Query QueryBuilder::build() &&
{
    return Query { Query::Assembled {}, std::move(m_sql), std::move(m_values) };
}

} // namespace palvo::db
