#pragma once

#include <memory>

namespace palvo {

// Releases a C library's object through the library's own function.
template<auto free_fn> struct CFree {
    template<typename T> void operator()(T* object) const noexcept { free_fn(object); }
};

// Owns one object of a C library: CPtr<GBytes, &g_bytes_unref>.
template<typename T, auto free_fn> using CPtr = std::unique_ptr<T, CFree<free_fn>>;

} // namespace palvo
