#pragma once

#include <expected>
#include <string>
#include <utility>

namespace palvo {

// A failure with the exact text that the log, a page or a test sees.
struct Error {
    std::string message;

    explicit Error(std::string text)
        : message(std::move(text))
    { }
};

template<typename T> using Expected = std::expected<T, Error>;

} // namespace palvo
