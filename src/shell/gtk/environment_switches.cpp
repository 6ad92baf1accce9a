/*
 * Reads on/off switches from the process environment, where exactly "1" turns one on; unset,
 * empty, "true" or "01" all leave it off.
 */
#include "shell/gtk/environment_switches.h"

#include <cstdlib>
#include <string_view>

namespace palvo::shell::gtk {

namespace {

bool environment_flag(char const* name)
{
    char const* value = std::getenv(name);
    return value && std::string_view(value) == "1";
}

} // namespace

bool automation_allowed()
{
    return environment_flag("PALVO_AUTOMATION");
}

bool developer_extras_allowed()
{
    return environment_flag("PALVO_DEVTOOLS");
}

} // namespace palvo::shell::gtk
