#pragma once

// The name generator of the parameterised suites: each case is named by its `name` field.
namespace palvo::testing {

inline constexpr auto case_name = [](auto const& info) { return info.param.name; };

} // namespace palvo::testing
