#pragma once

#include "base/error.h"
#include "base/locked.h"
#include "shell/app_identity.h"
#include "shell/desktop.h"
#include "shell/tray.h"
#include "shell/ui_poster.h"
#include "shell/window.h"
#include "shell/window_definition.h"
#include "shell/window_subclass.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace palvo::shell {

// The application handle. Any thread unless a call says otherwise: posting,
// shared state, events and exit synchronise themselves; windows are UI-thread only.
class App {
public:
    App();
    virtual ~App() = default;

    virtual AppIdentity const& identity() const = 0;

    // Queues the task on the UI thread, always (even from the UI thread), without waiting.
    virtual void post_to_ui_thread(UiTask) = 0;
    virtual bool is_ui_thread() const = 0;
    // For a thread that may outlive the loop: held by shared ownership, the poster
    // refuses once the loop has ended, and a task it queued runs only while it lasts.
    std::shared_ptr<UiPoster> ui_poster() const { return m_poster; }

    // UI thread only.
    virtual Window* window(std::string_view label) = 0;
    virtual std::vector<Window*> windows() = 0;
    virtual Expected<Window*> create_window(WindowDefinition const&) = 0;
    // UI thread only. Puts the icon and its menu in the notification area; one icon per
    // identifier. A shell without a tray fails with "this shell has no tray".
    virtual Expected<void> create_tray(TrayDefinition);
    // UI thread only. The desktop's native calls; a shell without them finds nothing.
    virtual Desktop& desktop() { return no_desktop(); }
    // UI thread only. Whether a tray host shows the icons made by create_tray: with
    // none, the tray's menu is out of the user's reach. False before any icon exists.
    virtual bool has_tray_host() const;
    // UI thread only. Whether the desktop asks applications for their dark look, as the
    // web views' own colour-scheme query reports it. False for a shell that cannot tell.
    virtual bool desktop_prefers_dark() const;
    // UI thread only. Hooks the window's messages under the identifier (set again:
    // replaced): the procedure sees each display change, setting change and, last, the
    // window's destruction, after which the hook is gone. False when the hook cannot be
    // set (no window with the handle, or the shell cannot watch the changes).
    virtual bool set_window_subclass(NativeHandle, std::uint64_t id, SubclassProc);
    // UI thread only, also from inside the procedure. False when no such hook is set.
    virtual bool remove_window_subclass(NativeHandle, std::uint64_t id);

    // Broadcasts a named event with a JSON payload to every page of every window.
    Expected<void> emit(std::string_view event, std::string payload_json);
    // Sends a named event with a JSON payload to the pages of the one window with this label.
    Expected<void> emit_to(std::string_view label, std::string_view event, std::string payload_json);

    // Ends the event loop; the process then ends with this status.
    virtual void exit(int status) = 0;

    // The per-user folders of this application, looked up without creating them.
    Expected<std::filesystem::path> local_data_folder() const;
    Expected<std::filesystem::path> roaming_data_folder() const;
    // $XDG_CACHE_HOME/<identifier> (an absolute value only), else ~/.cache/<identifier>.
    Expected<std::filesystem::path> cache_folder() const;
    // Where the single-instance lock and socket live (created 0700 when needed).
    Expected<std::filesystem::path> runtime_folder() const;

    // The process environment's value of the variable, if it has one.
    std::optional<std::string> environment(char const* name) const { return environment_variable(name); }

    // Shared state, one value per type; registered once, never replaced.
    template<typename T> void manage(std::shared_ptr<T> value)
    {
        m_state.with_lock([&](StateMap& map) { map.emplace(typeid(T), std::move(value)); });
    }

    template<typename T> T* state() const
    {
        return m_state.with_lock([](StateMap const& map) -> T* {
            auto found = map.find(typeid(T));
            return found == map.end() ? nullptr : static_cast<T*>(found->second.get());
        });
    }

protected:
    // The loop has ended: the poster refuses from now on. A shell calls it when its loop
    // returns and first thing in its destructor.
    void end_ui_posts() { m_poster->close(); }

    virtual Expected<void> emit_impl(std::string_view event, std::string payload_json) = 0;
    virtual Expected<void> emit_to_impl(
        std::string_view label, std::string_view event, std::string payload_json)
        = 0;
    virtual std::optional<std::string> environment_variable(char const* name) const = 0;

private:
    // $<variable>/<identifier> for an absolute value, else $HOME/<under_home>/<identifier>;
    // "unknown path" with neither.
    Expected<std::filesystem::path> user_folder(
        char const* variable, std::filesystem::path const& under_home) const;

    using StateMap = std::map<std::type_index, std::shared_ptr<void>>;
    Locked<StateMap> m_state;
    std::shared_ptr<UiPoster> m_poster;
};

// Event names use only letters, digits and "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view);

} // namespace palvo::shell
