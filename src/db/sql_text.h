#pragma once

#include <string_view>

namespace palvo::db {

// A piece of SQL written in the program. The constructor is consteval, so only a
// literal or another compile-time constant can become statement text: values from
// outside reach a statement only as bound values.
class SqlText {
public:
    consteval SqlText(char const* text)
        : m_text(text)
    { }

    std::string_view text() const { return m_text; }

private:
    std::string_view m_text;
};

} // namespace palvo::db
