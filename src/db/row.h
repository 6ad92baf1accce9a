#pragma once

#include "db/database_error.h"
#include "db/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::db {

// One fetched row: values as SQLite stored them (integers 64-bit), read by column
// name or index into the caller's type. A missing column or a value that does not
// decode to the asked type is a DatabaseError.
class Row {
public:
    using Columns = std::shared_ptr<std::vector<std::string> const>;
    Row(Columns columns, std::vector<Value> values);

    std::size_t size() const { return m_values.size(); }

    // T is one of std::int64_t, std::int32_t, bool, double, std::string, Blob, or an
    // std::optional of one of them (NULL reads as empty).
    template<typename T> Result<T> get(std::string_view column) const;
    template<typename T> Result<T> get(std::size_t index) const;

private:
    friend class Statement; // refills one row in place while it streams a result
    Result<std::size_t> index_of(std::string_view column) const;

    Columns m_columns;
    std::vector<Value> m_values;
};

} // namespace palvo::db
