#pragma once

#include "shell/desktop.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace palvo::shell {

// The window messages a hook sees, with their native values.
inline constexpr std::uint32_t setting_change_message = 0x001A;
inline constexpr std::uint32_t display_change_message = 0x007E;
inline constexpr std::uint32_t nc_destroy_message = 0x0082;

// A hook on one window's messages, called on the UI thread before the shell's own
// handling of each; its identifier and what it holds come with it.
using SubclassProc = std::function<void(NativeHandle, std::uint32_t message, std::uint64_t id)>;

// UI thread only. The hooks of the windows, by window and identifier, and their
// delivery: a hook may remove itself (or another) while it runs; a window's
// destruction is its last message and drops whatever hooks it still has.
class WindowSubclasses {
public:
    // Set again under the same identifier: replaced.
    void set(NativeHandle, std::uint64_t id, SubclassProc);
    bool remove(NativeHandle, std::uint64_t id);
    bool empty() const { return m_hooks.empty(); }

    void deliver(NativeHandle, std::uint32_t message);
    // A message the system sends to every top-level window (display and setting changes).
    void deliver_to_all(std::uint32_t message);
    void window_destroyed(NativeHandle);
    void clear() { m_hooks.clear(); }

private:
    using Key = std::pair<NativeHandle, std::uint64_t>;
    void deliver_where(std::uint32_t message, std::function<bool(Key const&)> const& reaches);
    std::map<Key, std::shared_ptr<SubclassProc const>> m_hooks;
};

} // namespace palvo::shell
