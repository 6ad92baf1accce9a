#pragma once

#include <mutex>
#include <utility>

namespace palvo {

// A value reached only under its mutex: the lock's extent is the lambda's body.
template<typename T> class Locked {
public:
    template<typename... Args>
    explicit Locked(Args&&... args)
        : m_value(std::forward<Args>(args)...)
    { }

    template<typename F> decltype(auto) with_lock(F&& f)
    {
        std::lock_guard guard { m_mutex };
        return std::forward<F>(f)(m_value);
    }

    template<typename F> decltype(auto) with_lock(F&& f) const
    {
        std::lock_guard guard { m_mutex };
        return std::forward<F>(f)(m_value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};

} // namespace palvo
