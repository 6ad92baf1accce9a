#pragma once

#include <cstdint>

namespace palvo::db {

// What a statement that returns no rows reports.
struct ExecuteResult {
    std::int64_t rows_affected { 0 }; // rows the statement itself changed; trigger changes not counted
    std::int64_t last_insert_id { 0 };
};

} // namespace palvo::db
