// The languages the pages see as the browser's preferred ones.
#include "shell/gtk/preferred_languages.h"

#include <glib.h>

#include <algorithm>

namespace palvo::shell::gtk {

namespace {
// "fr_FR.UTF-8@euro" -> "fr-FR"; empty for a name that holds no language.
std::string language_tag(std::string_view name)
{
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    std::string tag(name);
    std::ranges::replace(tag, '_', '-');
    return tag;
}
} // namespace

std::vector<std::string> preferred_languages(std::span<std::string_view const> locale_names)
{
    std::vector<std::string> tags;
    for (auto name : locale_names) {
        auto tag = language_tag(name);
        if (!tag.empty() && std::ranges::find(tags, tag) == tags.end())
            tags.push_back(std::move(tag));
    }
    return tags;
}

std::vector<std::string_view> system_locale_names()
{
    std::vector<std::string_view> names;
    for (auto const* const* name = g_get_language_names(); *name; ++name)
        names.emplace_back(*name);
    return names;
}

} // namespace palvo::shell::gtk
