#pragma once

#include <expected>
#include <utility>

// Unwraps an std::expected or returns its error from the enclosing function.
// A statement expression, so it works inside any expression.
#define TRY(expression)                                                                                      \
    ({                                                                                                       \
        auto _try_result = (expression);                                                                     \
        if (!_try_result) [[unlikely]]                                                                       \
            return std::unexpected(std::move(_try_result).error());                                          \
        std::move(_try_result).value();                                                                      \
    })
