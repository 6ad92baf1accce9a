// The two settings failures and their texts; a path that is not UTF-8 shows U+FFFD.
#include "settings/settings_error.h"

#include "base/system_error.h"
#include "base/utf8.h"

#include <fmt/format.h>

namespace palvo::settings {

SettingsError SettingsError::access(std::filesystem::path path, int errnum)
{
    // The number is turned into text here and not kept, so a caller that needs the errno must look
    // at it before making the error.
    return access(std::move(path), os_error_text(errnum));
}

SettingsError SettingsError::access(std::filesystem::path path, std::string cause)
{
    return { SettingsErrorKind::Access, std::move(path), std::move(cause) };
}

SettingsError SettingsError::parse(std::filesystem::path path, std::string message)
{
    return { SettingsErrorKind::Parse, std::move(path), std::move(message) };
}

std::string SettingsError::message() const
{
    // Only the shown text is lossy; the path member keeps its exact form. A parse failure reads
    // like "failed to parse settings.yaml: missing field `x`".
    auto shown = to_utf8_lossy(path.native());
    if (kind == SettingsErrorKind::Access)
        return fmt::format("failed to access {}: {}", shown, cause);
    return fmt::format("failed to parse {}: {}", shown, cause);
}

} // namespace palvo::settings
