// A thread-safe record of the statements a pool sent.
#include "support/statement_journal.h"

namespace palvo::testing {

db::StatementObserver StatementJournal::observer()
{
    return [this](std::string_view sql) {
        m_statements.with_lock([&](auto& statements) { statements.emplace_back(sql); });
    };
}

std::vector<std::string> StatementJournal::statements() const
{
    return m_statements.with_lock([](auto const& statements) { return statements; });
}

void StatementJournal::clear()
{
    m_statements.with_lock([](auto& statements) { statements.clear(); });
}

} // namespace palvo::testing
