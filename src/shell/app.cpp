// What every shell does alike: event-name checks and the per-user folders.
#include "shell/app.h"

#include "base/private_folder.h"
#include "base/try.h"

#include <fmt/format.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::shell {

namespace {

Error unknown_path()
{
    return Error { "unknown path" };
}

// An environment folder counts only as an absolute path.
std::optional<std::filesystem::path> absolute_folder(std::optional<std::string> value)
{
    if (!value || value->empty() || value->front() != '/')
        return std::nullopt;
    return std::filesystem::path(*value);
}

// A folder of this user's that others cannot enter.
bool is_own_folder(std::filesystem::path const& folder, bool private_only = false)
{
    struct stat info { };
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (!private_only || (info.st_mode & 077) == 0);
}

// The folder, made 0700 with its missing parents when needed; it must be ours alone.
Expected<std::filesystem::path> private_folder(std::filesystem::path const& folder)
{
    if (!is_own_folder(folder))
        TRY(create_private_folders(folder));
    if (!is_own_folder(folder, true))
        return std::unexpected(
            Error { fmt::format("{} is not a private folder of this user", folder.string()) });
    return folder;
}

Expected<void> check_event_name(std::string_view event)
{
    if (!is_valid_event_name(event))
        return std::unexpected(Error { fmt::format(
            "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`: {}", event) });
    return {};
}

} // namespace

bool is_valid_event_name(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '/' || c == ':' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

App::App()
    : m_poster(std::make_shared<UiPoster>([this](UiTask task) { post_to_ui_thread(std::move(task)); }))
{ }

Expected<void> App::emit(std::string_view event, std::string payload_json)
{
    TRY(check_event_name(event));
    return emit_impl(event, std::move(payload_json));
}

Expected<void> App::emit_to(std::string_view label, std::string_view event, std::string payload_json)
{
    TRY(check_event_name(event));
    return emit_to_impl(label, event, std::move(payload_json));
}

Expected<void> App::create_tray(TrayDefinition)
{
    return std::unexpected(Error { "this shell has no tray" });
}

bool App::has_tray_host() const
{
    return false;
}

bool App::desktop_prefers_dark() const
{
    return false;
}

bool App::set_window_subclass(NativeHandle, std::uint64_t, SubclassProc)
{
    return false;
}

bool App::remove_window_subclass(NativeHandle, std::uint64_t)
{
    return false;
}

Expected<std::filesystem::path> App::user_folder(
    char const* variable, std::filesystem::path const& under_home) const
{
    if (auto folder = absolute_folder(environment_variable(variable)))
        return *folder / identity().identifier;
    if (auto home = absolute_folder(environment_variable("HOME")))
        return *home / under_home / identity().identifier;
    return std::unexpected(unknown_path());
}

Expected<std::filesystem::path> App::local_data_folder() const
{
    return user_folder("XDG_DATA_HOME", ".local/share");
}

Expected<std::filesystem::path> App::roaming_data_folder() const
{
    return user_folder("XDG_CONFIG_HOME", ".config");
}

Expected<std::filesystem::path> App::cache_folder() const
{
    return user_folder("XDG_CACHE_HOME", ".cache");
}

Expected<std::filesystem::path> App::runtime_folder() const
{
    // A stale XDG_RUNTIME_DIR (after su or sudo -E) names a folder that is not there
    // or not ours: like GLib, fall back to a private folder under the cache folder.
    if (auto folder = absolute_folder(environment_variable("XDG_RUNTIME_DIR"));
        folder && is_own_folder(*folder))
        return *folder;
    if (auto cache = cache_folder())
        return private_folder(*cache / "runtime");
    return private_folder(fmt::format("/tmp/{}-{}", identity().identifier, ::getuid()));
}

} // namespace palvo::shell
