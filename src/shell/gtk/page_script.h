#pragma once

#include "base/error.h"

#include <string>
#include <string_view>

namespace palvo::shell::gtk {

// The script that hands one event to the page API's dispatcher. The payload must
// be JSON text (checked), so it stands in the script as a plain literal.
Expected<std::string> event_dispatch_script(std::string_view event, std::string_view payload_json);

} // namespace palvo::shell::gtk
