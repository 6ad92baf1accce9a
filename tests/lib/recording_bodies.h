#pragma once

#include "base/locked.h"
#include "lib/command_bodies.h"
#include "lib/command_table.h"

#include <any>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

namespace palvo::testing {

// One run of a test body: which command's body ran, on which thread, and the page
// arguments it received as a tuple in read order.
struct BodyCall {
    std::string command;
    std::thread::id thread;
    std::any arguments;
};

class CallLog {
public:
    void add(BodyCall call)
    {
        m_calls.with_lock([&](auto& calls) { calls.push_back(std::move(call)); });
    }
    std::vector<BodyCall> calls() const
    {
        return m_calls.with_lock([](auto const& calls) { return calls; });
    }

private:
    Locked<std::vector<BodyCall>> m_calls;
};

template<typename Param, typename Value> auto page_argument(Value&& value)
{
    using Arg = std::remove_cvref_t<Value>;
    if constexpr (std::is_same_v<Param, PageArg<Arg>>)
        return std::tuple<Arg>(std::forward<Value>(value));
    else
        return std::tuple<>();
}

template<typename Result, typename... Params>
void record_into(
    CommandBodies& bodies, Command<Result, Params...> const& command, std::shared_ptr<CallLog> log)
{
    bodies.*command.body = [log, name = command.name](typename Params::Value... values) -> Result {
        auto arguments = std::tuple_cat(page_argument<Params>(values)...);
        log->add({ std::string(name), std::this_thread::get_id(), std::any(std::move(arguments)) });
        return Result {};
    };
}

// Bodies for all 29 commands that record their call and succeed with a default value.
inline CommandBodies recording_bodies(std::shared_ptr<CallLog> log)
{
    CommandBodies bodies;
    std::apply([&](auto const&... command) { (record_into(bodies, command, log), ...); }, command_table());
    return bodies;
}

} // namespace palvo::testing
