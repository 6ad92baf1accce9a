#pragma once

#include "lib/command_registry.h"

#include <string>

namespace palvo::tools {

// The TypeScript page bindings of the registry: the record types, CommandResult and
// wrapCommandResult, one camelCase method per command and the event constants.
std::string render_bindings(CommandRegistry const&);

} // namespace palvo::tools
