// Decoding fetched values into the types the records hold.
#include "db/row.h"

#include <fmt/format.h>

#include <limits>
#include <type_traits>
#include <utility>

namespace palvo::db {

namespace {

// Turns the variant values of a fetched row into the C++ types asked for, without converting
// between kinds such as text and number. Both get() overloads locate a value, by name or by
// position, and pass it to decode(), which settles NULL for optionals and leaves everything else
// to decode_present(). A failed lookup or decode comes back as a DatabaseError in the Result.
template<typename> struct IsOptional : std::false_type { };
// Lets decode() choose its NULL-accepting branch at compile time.
template<typename T> struct IsOptional<std::optional<T>> : std::true_type { };

std::string_view stored_type(Value const& value)
{
    // The case numbers are positions in the Value variant, so reordering its alternatives would
    // change these names without a compile error.
    switch (value.index()) {
    case 0:
        return "NULL";
    case 1:
    case 2:
    case 3:
        return "INTEGER";
    case 4:
        return "REAL";
    case 5:
        return "TEXT";
    default:
        return "BLOB";
    }
}

// The last branch calls every remaining type a blob, so a newly decodable type needs its own
// branch to get a correct message.
template<typename T> std::string_view wanted_type()
{
    if constexpr (std::is_same_v<T, std::int64_t>)
        return "a 64-bit integer";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "a 32-bit integer";
    else if constexpr (std::is_same_v<T, bool>)
        return "a boolean";
    else if constexpr (std::is_same_v<T, double>)
        return "a real number";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a text";
    else
        return "a blob";
}

// The message gives the stored kind, not the value: a text in column age read as std::int64_t says
// that age holds TEXT, which does not decode as a 64-bit integer.
DatabaseError mismatch(std::string_view column, Value const& value, std::string_view wanted)
{
    return DatabaseError::other(
        fmt::format("column {} holds {}, which does not decode as {}", column, stored_type(value), wanted));
}

// Null matches none of the branches, so a NULL read as a plain type is a mismatch.
template<typename T> Result<T> decode_present(std::string_view column, Value const& value)
{
    // The kind must match exactly: an integer 3 read as double is an error, not 3.0.
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Blob> || std::is_same_v<T, double>) {
        if (auto const* held = std::get_if<T>(&value))
            return *held;
        return std::unexpected(mismatch(column, value, wanted_type<T>()));
    } else {
        // Both integer widths and bool start from the std::int64_t alternative; a Value holding
        // anything else is refused.
        auto const* held = std::get_if<std::int64_t>(&value);
        if (!held)
            return std::unexpected(mismatch(column, value, wanted_type<T>()));
        if constexpr (std::is_same_v<T, std::int64_t>) {
            return *held;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            // The range is tested before the cast, which would otherwise change the number
            // silently: 2147483647 passes, 2147483648 is an error.
            if (*held < std::numeric_limits<std::int32_t>::min()
                || *held > std::numeric_limits<std::int32_t>::max())
                return std::unexpected(DatabaseError::other(
                    fmt::format("column {} holds {}, outside the range of a 32-bit integer", column, *held)));
            return static_cast<std::int32_t>(*held);
        } else {
            // A new T that reaches this branch stops the build instead of being decoded by the
            // rule for booleans.
            static_assert(std::is_same_v<T, bool>);
            // Only 0 and 1 count as booleans; a stored 2 is an error rather than true.
            if (*held != 0 && *held != 1)
                return std::unexpected(mismatch(column, value, wanted_type<T>()));
            return *held == 1;
        }
    }
}

template<typename T> Result<T> decode(std::string_view column, Value const& value)
{
    if constexpr (IsOptional<T>::value) {
        // NULL succeeds only here, as an empty optional.
        if (std::holds_alternative<Null>(value))
            return T {};
        // Other values follow the plain type's rules, so one that does not fit gives an error, not
        // an empty optional.
        auto present = decode_present<typename T::value_type>(column, value);
        if (!present)
            return std::unexpected(std::move(present).error());
        return T { std::move(*present) };
    } else {
        return decode_present<T>(column, value);
    }
}

} // namespace

// The caller passes one value per column name, in the same order, since an index found in one list
// is used in the other.
Row::Row(Columns columns, std::vector<Value> values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{ }

Result<std::size_t> Row::index_of(std::string_view column) const
{
    // The comparison is exact, including case, and the first match wins: with columns id, name,
    // id, asking for id gives 0, and the third is reachable only by index 2.
    for (std::size_t i = 0; i < m_columns->size(); ++i)
        if ((*m_columns)[i] == column)
            return i;
    return std::unexpected(DatabaseError::other(fmt::format("no column named {} in the result row", column)));
}

// The template bodies live in this file, so other files can use only the types instantiated at its
// end; another T would compile there but fail to link.
template<typename T> Result<T> Row::get(std::string_view column) const
{
    auto index = index_of(column);
    if (!index)
        return std::unexpected(std::move(index).error());
    return decode<T>(column, m_values[*index]);
}

template<typename T> Result<T> Row::get(std::size_t index) const
{
    // An index equal to the size is already outside: a row of 3 values accepts 0 to 2.
    if (index >= m_values.size())
        return std::unexpected(DatabaseError::other(
            fmt::format("column index {} is out of range for a row of {} columns", index, m_values.size())));
    return decode<T>((*m_columns)[index], m_values[index]);
}

// The types a row decodes into, by name and by index, plain and optional.
template Result<std::int64_t> Row::get<std::int64_t>(std::string_view) const;
template Result<std::int64_t> Row::get<std::int64_t>(std::size_t) const;
template Result<std::optional<std::int64_t>> Row::get<std::optional<std::int64_t>>(std::string_view) const;
template Result<std::optional<std::int64_t>> Row::get<std::optional<std::int64_t>>(std::size_t) const;
template Result<std::int32_t> Row::get<std::int32_t>(std::string_view) const;
template Result<std::int32_t> Row::get<std::int32_t>(std::size_t) const;
template Result<std::optional<std::int32_t>> Row::get<std::optional<std::int32_t>>(std::string_view) const;
template Result<std::optional<std::int32_t>> Row::get<std::optional<std::int32_t>>(std::size_t) const;
template Result<bool> Row::get<bool>(std::string_view) const;
template Result<bool> Row::get<bool>(std::size_t) const;
template Result<std::optional<bool>> Row::get<std::optional<bool>>(std::string_view) const;
template Result<std::optional<bool>> Row::get<std::optional<bool>>(std::size_t) const;
template Result<double> Row::get<double>(std::string_view) const;
template Result<double> Row::get<double>(std::size_t) const;
template Result<std::optional<double>> Row::get<std::optional<double>>(std::string_view) const;
template Result<std::optional<double>> Row::get<std::optional<double>>(std::size_t) const;
template Result<std::string> Row::get<std::string>(std::string_view) const;
template Result<std::string> Row::get<std::string>(std::size_t) const;
template Result<std::optional<std::string>> Row::get<std::optional<std::string>>(std::string_view) const;
template Result<std::optional<std::string>> Row::get<std::optional<std::string>>(std::size_t) const;
template Result<Blob> Row::get<Blob>(std::string_view) const;
template Result<Blob> Row::get<Blob>(std::size_t) const;
template Result<std::optional<Blob>> Row::get<std::optional<Blob>>(std::string_view) const;
template Result<std::optional<Blob>> Row::get<std::optional<Blob>>(std::size_t) const;

} // namespace palvo::db
