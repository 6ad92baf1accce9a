#pragma once

#include "base/run_guarded.h"
#include "shell/gtk/log_target.h"

#include <glib-object.h>

#include <type_traits>

namespace palvo::shell::gtk {

namespace guarded_signal_detail {

// No fallback given: a handler that threw answers its result's default (FALSE, null, nothing).
struct Default { };

// The C handler of a signal bound to a member function of Self: the emitting instance, the
// member's own parameters, then the user data, which is the object. A member returning bool
// answers a gboolean.
template<auto handler, auto fallback, typename Self, typename R, typename... Args> struct Handler {
    using Result = std::conditional_t<std::is_same_v<R, bool>, gboolean, R>;

    static Result failed(Args... args)
    {
        if constexpr (std::is_invocable_v<decltype(fallback), Args...>)
            return static_cast<Result>(fallback(args...));
        else if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(fallback)>, Default>)
            return static_cast<Result>(fallback);
        else
            return Result();
    }

    static Result call(gpointer, Args... args, gpointer data)
    {
        auto& self = *static_cast<Self*>(data);
        if constexpr (std::is_void_v<R>) {
            if (!run_guarded(log_target, [&] { (self.*handler)(args...); }))
                failed(args...);
        } else {
            R result {};
            if (run_guarded(log_target, [&] { result = (self.*handler)(args...); }))
                return static_cast<Result>(result);
            return failed(args...);
        }
    }
};

template<auto handler, auto fallback, typename Member = decltype(handler)> struct HandlerOf;

template<auto handler, auto fallback, typename Self, typename R, typename... Args>
struct HandlerOf<handler, fallback, R (Self::*)(Args...)> {
    using Type = Handler<handler, fallback, Self, R, Args...>;
};

template<auto handler, auto fallback, typename Self, typename R, typename... Args>
struct HandlerOf<handler, fallback, R (Self::*)(Args...) const> {
    using Type = Handler<handler, fallback, Self const, R, Args...>;
};

} // namespace guarded_signal_detail

// Connects the signal to the member function, with the object as the handler's data (so
// g_signal_handlers_disconnect_by_data(instance, object) removes it). The member takes the
// signal's arguments between the instance and the data, and runs under run_guarded: no
// exception crosses GLib. A member returning bool answers the signal's gboolean. When the
// member throws, the fallback answers: a value, or a function of the member's arguments
// (which may act too, as refusing a decision); without one, FALSE or null.
template<auto handler, auto fallback = guarded_signal_detail::Default {}, typename Object>
gulong connect_guarded(gpointer instance, char const* signal, Object* object)
{
    using Handler = typename guarded_signal_detail::HandlerOf<handler, fallback>::Type;
    return g_signal_connect(instance, signal, G_CALLBACK(&Handler::call), object);
}

} // namespace palvo::shell::gtk
