#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace palvo::shell::gtk {

// True when the URI belongs to the app's own origin (palvo://localhost exactly:
// no other host, no port, no user part).
bool is_app_uri(std::string_view uri);

// The URI a window definition's url loads: "index.html?view=easy-mode" becomes
// "palvo://localhost/index.html?view=easy-mode".
std::string app_page_uri(std::string_view url);

// The path and query of an app URI, fragment dropped ("/" at least); nothing for
// a URI of any other origin.
std::optional<std::string> app_path_and_query(std::string_view uri);

} // namespace palvo::shell::gtk
