#pragma once

#include "base/locked.h"
#include "db/statement_observer.h"

#include <string>
#include <vector>

namespace palvo::testing {

// Records the statements a pool sends, for tests that assert what was sent.
class StatementJournal {
public:
    db::StatementObserver observer();
    std::vector<std::string> statements() const;
    void clear();

private:
    Locked<std::vector<std::string>> m_statements;
};

} // namespace palvo::testing
