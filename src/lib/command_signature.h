#pragma once

#include "wire/type_description.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace palvo {

// What one command takes from the page and answers, for the page bindings.
struct CommandSignature {
    bool asynchronous { false };
    std::string name;
    std::vector<std::pair<std::string, wire::TypeDescription>> parameters; // page arguments only
    wire::TypeDescription result;
    std::string documentation;
    std::optional<std::string> deprecation;
};

// The 29 signatures in registry order; describing them fills the registry.
std::vector<CommandSignature> command_signatures(wire::TypeRegistry&);

// The wire key of each page argument of a command, in read order.
std::vector<std::string> command_argument_keys(std::string_view command);

} // namespace palvo
