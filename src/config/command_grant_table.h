#pragma once

#include "shell/app_config.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::config {

// One grant of a shell command: to pages of the app's own origin in these windows
// (exact labels). No grant reaches a remote origin or carries a scope.
struct CommandGrant {
    std::vector<std::string> window_labels;
};

// Which "plugin:<module>|<command>" keys pages may call. Fixed when built; the
// application's own commands are never checked against it.
struct CommandGrantTable {
    std::string local_origin;
    std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed;
};

// The resolved table: the granted permission sets, to "main" and "easy-mode",
// for the local origin.
CommandGrantTable build_command_grant_table();

// True when the key is allowed and one of its grants matches the calling window's
// label and the page's origin.
bool is_command_allowed(CommandGrantTable const& table, std::string_view window_label,
    std::string_view origin, std::string_view key);

// The shell's permission check over this table.
shell::CommandPermission make_command_permission(CommandGrantTable table);

} // namespace palvo::config
