// Window hooks for every shell alike. UI thread only. Each delivery runs over a copy
// of the hooks it reaches, each held while it runs, so a hook that removes itself
// (as one does on the destruction message) is released only once it has returned.
#include "shell/window_subclass.h"

#include <vector>

namespace palvo::shell {

void WindowSubclasses::set(NativeHandle handle, std::uint64_t id, SubclassProc proc)
{
    m_hooks.insert_or_assign(Key { handle, id }, std::make_shared<SubclassProc const>(std::move(proc)));
}

bool WindowSubclasses::remove(NativeHandle handle, std::uint64_t id)
{
    return m_hooks.erase(Key { handle, id }) > 0;
}

void WindowSubclasses::deliver(NativeHandle handle, std::uint32_t message)
{
    deliver_where(message, [&](Key const& key) { return key.first == handle; });
}

void WindowSubclasses::deliver_to_all(std::uint32_t message)
{
    deliver_where(message, [](Key const&) { return true; });
}

void WindowSubclasses::deliver_where(std::uint32_t message, std::function<bool(Key const&)> const& reaches)
{
    std::vector<std::pair<Key, std::shared_ptr<SubclassProc const>>> reached;
    for (auto const& [key, proc] : m_hooks)
        if (reaches(key))
            reached.emplace_back(key, proc);
    for (auto const& [key, proc] : reached)
        (*proc)(key.first, message, key.second);
}

void WindowSubclasses::window_destroyed(NativeHandle handle)
{
    deliver(handle, nc_destroy_message);
    std::erase_if(m_hooks, [&](auto const& entry) { return entry.first.first == handle; });
}

} // namespace palvo::shell
