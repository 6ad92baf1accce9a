// The dispatcher: one pass over the command table finds the name; the parameters are
// supplied in read order (the first failure is the answer and the body does not run);
// sync bodies run here on the UI thread, async ones as tasks of the runtime, which
// answer through the reply from their thread (the shell's sink hops to the UI thread).
// An async command that takes the database starts on the thread of an idle connection,
// lent to it for the whole call, so its statements cost no hand-over between threads;
// with none idle it goes to a worker like the others.
// An exception in a body stops at the call: logged, answered "internal error: {}".
#include "lib/dispatcher.h"

#include "base/run_guarded.h"
#include "db/pool.h"
#include "lib/async_runtime.h"
#include "lib/command_table.h"
#include "lib/log_target.h"
#include "lib/reply_forms.h"
#include "shell/invocation.h"
#include "wire/reply_writer.h"

#include <type_traits>

namespace palvo {

namespace {

template<typename Result> wire::Answer to_answer(Result&& result)
{
    using R = std::remove_cvref_t<Result>;
    if constexpr (std::is_same_v<R, std::string>) {
        return write_reply(std::move(result));
    } else if constexpr (std::is_void_v<typename R::value_type>) {
        if (!result)
            return std::unexpected(wire::Rejection(result.error()));
        return wire::null_reply();
    } else {
        if (!result)
            return std::unexpected(wire::Rejection(result.error()));
        return write_reply(std::move(*result));
    }
}

// Supplies parameter I and goes on with it; after the last, calls the body.
template<std::size_t I, typename Command, typename... Done>
wire::Answer call_with(
    Command const& command, CommandBodies const& bodies, CallContext const& call, Done&&... done)
{
    if constexpr (I == std::tuple_size_v<decltype(command.params)>) {
        return to_answer((bodies.*command.body)(std::forward<Done>(done)...));
    } else {
        auto supplied = supply(std::get<I>(command.params), call);
        if (!supplied)
            return std::unexpected(std::move(supplied).error());
        if constexpr (std::is_pointer_v<typename decltype(supplied)::value_type>)
            return call_with<I + 1>(command, bodies, call, std::forward<Done>(done)..., **supplied);
        else
            return call_with<I + 1>(command, bodies, call, std::forward<Done>(done)..., std::move(*supplied));
    }
}

template<typename Command>
wire::Answer run_command(
    Command const& command, CommandBodies const& bodies, shell::Invocation const& invocation)
{
    try {
        auto request = wire::Request::from_text(std::string(command.name), invocation.body);
        return call_with<0>(command, bodies, CallContext { invocation.app, request });
    } catch (...) {
        log_current_exception(log_target);
        return std::unexpected(wire::Rejection::text(wire::internal_error(current_exception_text())));
    }
}

void send(shell::Reply& reply, wire::Answer answer)
{
    if (answer) {
        reply.resolve(std::move(answer->json));
        return;
    }
    auto text = wire::dump_compact(answer.error().value);
    if (!text) {
        reply.reject_text(wire::json_error(text.error().message));
        return;
    }
    reply.reject(std::move(*text));
}

template<typename Command> constexpr bool takes_database()
{
    return std::apply(
        [](auto const&... param) {
            return (std::is_same_v<std::remove_cvref_t<decltype(param)>, StateParam<db::Pool>> || ...);
        },
        decltype(Command::params) {});
}

template<typename Command>
bool dispatch(Command const& command, std::shared_ptr<CommandBodies const> const& bodies,
    AsyncRuntime& runtime, shell::Invocation& taken)
{
    if (!((*bodies).*command.body))
        return false; // not built yet: the shell answers "Command {} not found"
    shell::Invocation invocation = std::move(taken);
    if (command.mode == CommandMode::Sync) {
        send(invocation.reply, run_command(command, *bodies, invocation));
        return true;
    }
    db::Pool* pool = nullptr;
    if constexpr (takes_database<Command>())
        pool = invocation.app ? invocation.app->template state<db::Pool>() : nullptr;
    AsyncRuntime::Task task = [&command, bodies, invocation = std::move(invocation)]() mutable {
        send(invocation.reply, run_command(command, *bodies, invocation));
    };
    // A command on the database starts on an idle connection's thread when one is free.
    AsyncRuntime::Starter on_idle_connection;
    if (pool)
        on_idle_connection = [pool](AsyncRuntime::Task& counted) { return pool->start_on_idle(counted); };
    runtime.post(std::move(task), on_idle_connection);
    return true;
}

} // namespace

bool handle_invoke(
    std::shared_ptr<CommandBodies const> const& bodies, AsyncRuntime& runtime, shell::Invocation& invocation)
{
    bool handled = false;
    std::string_view name = invocation.command;
    std::apply(
        [&](auto const&... command) {
            // Whole-name comparison; a name of another length fails at the size check. The
            // fold's value is dropped: it is there to stop at the first command that matches.
            (void)((command.name == name && (handled = dispatch(command, bodies, runtime, invocation), true))
                || ...);
        },
        command_table());
    return handled;
}

} // namespace palvo
