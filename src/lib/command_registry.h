#pragma once

#include "lib/async_runtime.h"
#include "lib/command_bodies.h"
#include "lib/command_signature.h"
#include "wire/type_description.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palvo::shell {
struct Invocation;
}

namespace palvo {

// What start-up builds once: the dispatcher and the runtime its async commands run on,
// the signatures with the types they name, and the event-name constants, by constant name.
struct CommandRegistry {
    std::shared_ptr<AsyncRuntime> runtime; // stopped at the exit event (CommandRuntimePlugin)
    std::function<bool(shell::Invocation&)> handle_invoke; // the shell's invoke handler
    std::vector<CommandSignature> command_signatures;
    wire::TypeRegistry types;
    std::map<std::string, nlohmann::json> constants;
};

// The five event-name constants, in the order they are registered.
std::vector<std::pair<std::string_view, std::string_view>> const& event_constants();

CommandRegistry register_commands(); // with the production bodies
CommandRegistry register_commands(CommandBodies);

} // namespace palvo
