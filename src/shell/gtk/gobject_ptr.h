#pragma once

#include <glib-object.h>

#include <utility>

namespace palvo::shell::gtk {

// Owns one reference of a GObject. Made only through adopt_gobject() (the call
// handed us a reference) or retain_gobject() (we borrowed it and add our own).
template<typename T> class GObjectPtr {
public:
    GObjectPtr() = default;
    GObjectPtr(GObjectPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    { }
    GObjectPtr& operator=(GObjectPtr&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    GObjectPtr(GObjectPtr const& other)
        : m_object(other.m_object)
    {
        if (m_object)
            g_object_ref(m_object);
    }
    GObjectPtr& operator=(GObjectPtr const& other)
    {
        if (this != &other)
            *this = GObjectPtr(other);
        return *this;
    }
    ~GObjectPtr() { reset(); }

    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset(T* object = nullptr)
    {
        if (auto* old = std::exchange(m_object, object))
            g_object_unref(old);
    }

    template<typename U> friend GObjectPtr<U> adopt_gobject(U*);
    template<typename U> friend GObjectPtr<U> retain_gobject(U*);

private:
    explicit GObjectPtr(T* object)
        : m_object(object)
    { }

    T* m_object { nullptr };
};

// Takes over a reference the call returned to us (a floating one is sunk).
template<typename T> GObjectPtr<T> adopt_gobject(T* object)
{
    if (object && g_object_is_floating(object))
        g_object_ref_sink(object);
    return GObjectPtr<T>(object);
}

// Adds a reference of our own to an object we only borrowed.
template<typename T> GObjectPtr<T> retain_gobject(T* object)
{
    if (object)
        g_object_ref(object);
    return GObjectPtr<T>(object);
}

} // namespace palvo::shell::gtk
