// The signatures described from the command table: the page arguments with their
// descriptions (app, database and settings have none and stay out) and the result.
#include "lib/command_signature.h"

#include "lib/command_table.h"

namespace palvo {

namespace {

using wire::result_of;
using wire::TypeDescription;
using wire::TypeRegistry;

// The describer of each success and error type of the command bodies.
template<typename T> struct Describe;
// Used by commands whose body returns Expected<void>: success is described as the unit type, which
// needs nothing from the registry.
template<> struct Describe<void> {
    static TypeDescription describe(TypeRegistry&) { return wire::unit_type(); }
};
template<> struct Describe<std::string> {
    static TypeDescription describe(TypeRegistry& r) { return wire::describe_text(r); }
};
template<> struct Describe<tasks::Task> {
    static TypeDescription describe(TypeRegistry& r) { return tasks::describe_task(r); }
};
template<> struct Describe<tasks::TaskCommandError> {
    static TypeDescription describe(TypeRegistry& r) { return tasks::describe_task_command_error(r); }
};
template<> struct Describe<projects::Project> {
    static TypeDescription describe(TypeRegistry& r) { return projects::describe_project(r); }
};
template<> struct Describe<projects::ProjectCommandError> {
    static TypeDescription describe(TypeRegistry& r) { return projects::describe_project_command_error(r); }
};
template<> struct Describe<settings::Settings> {
    static TypeDescription describe(TypeRegistry& r) { return settings::describe_settings(r); }
};
template<> struct Describe<settings::EasyModePhysicalPoint> {
    static TypeDescription describe(TypeRegistry& r) { return settings::describe_physical_point(r); }
};
template<> struct Describe<windows::EasyModeControllerSnapshot> {
    static TypeDescription describe(TypeRegistry& r) { return windows::describe_controller_snapshot(r); }
};
// Recursive: for std::vector<tasks::Task> the element is described first, by
// Describe<tasks::Task>, and the list is then built around it.
template<typename T> struct Describe<std::vector<T>> {
    static TypeDescription describe(TypeRegistry& r) { return wire::list_of(r, Describe<T>::describe(r)); }
};

// Chosen by the body's whole return type. The primary template has no definition, so a command
// whose result has no matching form here does not compile.
template<typename T> struct ResultDescription;
// A body that returns a bare string, as greet does, has no error side, so the result is not
// wrapped by result_of.
template<> struct ResultDescription<std::string> {
    static TypeDescription describe(TypeRegistry& r) { return wire::describe_text(r); }
};
// The form for bodies that name no error type: their error is described as plain text.
template<typename T> struct ResultDescription<Expected<T>> {
    static TypeDescription describe(TypeRegistry& r)
    {
        auto ok = Describe<T>::describe(r);
        return result_of(r, std::move(ok), wire::describe_text(r));
    }
};
template<typename T, typename E> struct ResultDescription<Expected<T, E>> {
    static TypeDescription describe(TypeRegistry& r)
    {
        // Success and error are described in separate statements because describing fills the
        // registry and C++ leaves the order of function arguments open. This way success comes
        // first.
        auto ok = Describe<T>::describe(r);
        auto err = Describe<E>::describe(r);
        return result_of(r, std::move(ok), std::move(err));
    }
};

// Fallback for AppParam and StateParam. Overload resolution prefers the PageArg version below, so
// only page arguments leave an entry.
template<typename Param> void add_parameter(CommandSignature&, Param const&, TypeRegistry&) { }

template<typename T> void add_parameter(CommandSignature& signature, PageArg<T> const& param, TypeRegistry& r)
{
    // Records the declared name, not the wire key: cursor_position goes here, while
    // command_argument_keys gives cursorPosition.
    signature.parameters.emplace_back(std::string(param.name), param.describe(r));
}

template<typename Result, typename... Params>
CommandSignature describe_command(Command<Result, Params...> const& command, TypeRegistry& r)
{
    CommandSignature signature;
    signature.asynchronous = command.mode == CommandMode::Async;
    signature.name = command.name;
    // A comma fold runs left to right, which keeps the parameters in read order.
    std::apply([&](auto const&... param) { (add_parameter(signature, param, r), ...); }, command.params);
    signature.result = ResultDescription<Result>::describe(r);
    return signature;
}

template<typename Param> void add_key(std::vector<std::string>&, Param const&) { }
template<typename T> void add_key(std::vector<std::string>& keys, PageArg<T> const& param)
{
    keys.emplace_back(param.key);
}

} // namespace

std::vector<CommandSignature> command_signatures(TypeRegistry& registry)
{
    std::vector<CommandSignature> out;
    std::apply([&](auto const&... command) { (out.push_back(describe_command(command, registry)), ...); },
        command_table());
    return out;
}

// An unknown name gives an empty list, and so does a command without page arguments such as
// show_main_window. For update_task the result is id, input.
std::vector<std::string> command_argument_keys(std::string_view name)
{
    std::vector<std::string> keys;
    std::apply(
        [&](auto const&... command) {
            (
                [&] {
                    // The fold visits every entry without stopping early; since the table's names
                    // are distinct, at most one entry adds keys.
                    if (command.name == name)
                        std::apply(
                            [&](auto const&... param) { (add_key(keys, param), ...); }, command.params);
                }(),
                ...);
        },
        command_table());
    return keys;
}

} // namespace palvo
