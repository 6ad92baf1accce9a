#pragma once

#include "base/error.h"
#include "wire/json.h"

#include <concepts>
#include <string>
#include <utility>

namespace palvo::wire {

// The rejected value of a call: a JSON string (reader texts, plain command errors) or
// a command's error record. A command error type converts when its namespace offers
// `to_rejection(E const&)`, so TRY carries it up unchanged.
struct Rejection {
    ReplyJson value;

    static Rejection text(std::string message) { return Rejection { ReplyJson(std::move(message)) }; }

    explicit Rejection(ReplyJson json)
        : value(std::move(json))
    { }
    Rejection(Error const& error) // a plain failure text
        : value(error.message)
    { }
    template<typename E>
    requires requires(E const& e)
    {
        {
            to_rejection(e)
            } -> std::same_as<Rejection>;
    }
    Rejection(E const& error)
        : Rejection(to_rejection(error))
    { }
};

// The JSON text of a success value.
struct ReplyText {
    std::string json;
};

using Answer = Expected<ReplyText, Rejection>;

template<typename T> using ArgResult = Expected<T, Rejection>;

} // namespace palvo::wire
