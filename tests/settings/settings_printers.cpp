// Shows a Settings in a failed expectation as the file text it would be written as.
#include "settings_printers.h"

#include "settings/settings_file.h"
#include "settings/settings_file_writer.h"

namespace palvo::settings {

void PrintTo(Settings const& settings, std::ostream* out)
{
    SettingsFile file = settings_to_file(settings);
    file.easy_mode_opacity = settings.easy_mode_opacity; // show it unclamped
    auto text = serialize_settings_file(file);
    *out << "\n" << (text ? *text : "(unwritable: " + text.error().message + ")");
}

} // namespace palvo::settings
