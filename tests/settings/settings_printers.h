#pragma once

#include "settings/settings.h"

#include <ostream>

// Failure output for settings records: their file text, which names every field.
namespace palvo::settings {

void PrintTo(Settings const&, std::ostream*);

} // namespace palvo::settings
