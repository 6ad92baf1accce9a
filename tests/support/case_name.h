#pragma once

#include <ostream>
#include <string>

// The rows of the parameterised suites.
namespace palvo::testing {

// A row named by its first field: `struct ParseCase : NamedCase<ParseCase> { ... };`,
// written `ParseCase { "Empty", ... }`. A failing case prints as its name.
template<typename Case> struct NamedCase {
    std::string name;

    friend void PrintTo(Case const& row, std::ostream* out) { *out << row.name; }
};

// The name generator of the parameterised suites: each case is named by its `name` field.
inline constexpr auto case_name = [](auto const& info) { return info.param.name; };

} // namespace palvo::testing
