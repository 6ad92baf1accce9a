#pragma once

#include "base/error.h"

#include <string>
#include <string_view>

namespace palvo::shell {
class App;
}

// The change events. A failed emission is logged as a warning and never fails the caller.
namespace palvo::events {

void emit_tasks_changed(shell::App&);
void emit_projects_changed(shell::App&);

// Emits `event` with its JSON payload. A payload that could not be written, or an
// emission the shell refuses, is logged as "{failure}: {reason}" and dropped.
void emit_or_warn(
    shell::App&, std::string_view event, Expected<std::string> payload, std::string_view failure);

} // namespace palvo::events
