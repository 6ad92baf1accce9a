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

// std::expected<T, E> that may not be dropped unread (libstdc++ 12's is not
// [[nodiscard]], and an alias cannot carry the attribute): every layer's result, its
// own error type the parameter. Everything else is std::expected's own: the
// constructors, the assignments, has_value(), TRY.
template<typename T, typename E = Error> class [[nodiscard]] Expected : public std::expected<T, E> {
public:
    using Base = std::expected<T, E>;
    using Base::Base;
    using Base::operator=;

    Expected() = default;
    Expected(Base base)
        : Base(std::move(base))
    { }
};

} // namespace palvo
