#pragma once

#include "db/pool.h"
#include "db/query.h"
#include "support/statement_journal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace palvo::testing {

// A real pool on palvo.sqlite3 in a fresh folder, opened with the real migrations,
// and a journal of every statement it sends.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Pool& pool() { return *m_pool; }
    std::filesystem::path const& file() const { return m_file; }
    StatementJournal& journal() { return m_journal; }

    // Shortcuts that fail the test on a database error.
    void exec(db::Query const& query);
    std::int64_t scalar(db::Query const& query);
    std::int64_t count_rows(std::string const& table);
    std::int64_t insert_project(std::string const& name, bool deleted = false);

private:
    TempDir m_folder;
    std::filesystem::path m_file;
    StatementJournal m_journal;
    std::shared_ptr<db::Pool> m_pool;
};

} // namespace palvo::testing
