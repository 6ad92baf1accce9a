/*
 * Borrows raw pointers from the owning list, in its order; each dangles once its plugin is
 * destroyed.
 */
#include "shell/plugin.h"

namespace palvo::shell {

std::vector<Plugin*> plugin_list(std::vector<std::unique_ptr<Plugin>> const& owned)
{
    std::vector<Plugin*> plugins;
    for (auto const& plugin : owned)
        plugins.push_back(plugin.get());
    return plugins;
}

} // namespace palvo::shell
