#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::shell::gtk {

// The user's languages as language tags for the web views, most wanted first,
// from the system's locale names ("fr_FR.UTF-8@euro" becomes "fr-FR"). The "C"
// and "POSIX" locales name no language and are left out, as are repeats.
// WebKit would otherwise take only the process locale, which names no language
// when the user's locale is not installed, and ignore LANGUAGE's list.
std::vector<std::string> preferred_languages(std::span<std::string_view const> locale_names);

// The system's locale names in glib's order (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, each with its less specific forms).
std::vector<std::string_view> system_locale_names();

} // namespace palvo::shell::gtk
