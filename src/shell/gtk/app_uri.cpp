// The app's own origin as URIs: which ones belong to it and what they ask for.
#include "shell/gtk/app_uri.h"

#include "shell/app_config.h"

namespace palvo::shell::gtk {

namespace {

// The part of the URI after "palvo://localhost", if the origin matches exactly.
std::optional<std::string_view> after_origin(std::string_view uri)
{
    if (!uri.starts_with(app_origin))
        return std::nullopt;
    auto rest = uri.substr(app_origin.size());
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#')
        return std::nullopt;
    return rest;
}

} // namespace

bool is_app_uri(std::string_view uri)
{
    return after_origin(uri).has_value();
}

std::string app_page_uri(std::string_view url)
{
    while (url.starts_with('/'))
        url.remove_prefix(1);
    std::string uri { app_origin };
    uri += '/';
    uri += url;
    return uri;
}

std::optional<std::string> app_path_and_query(std::string_view uri)
{
    auto rest = after_origin(uri);
    if (!rest)
        return std::nullopt;
    if (auto fragment = rest->find('#'); fragment != std::string_view::npos)
        rest = rest->substr(0, fragment);
    std::string result;
    if (!rest->starts_with('/'))
        result += '/';
    result += *rest;
    return result;
}

} // namespace palvo::shell::gtk
