// What every shell does alike: event-name checks and the per-user folders.
#include "shell/app.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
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

Expected<void> App::emit(std::string_view event, std::string payload_json)
{
    if (!is_valid_event_name(event))
        return std::unexpected(Error { fmt::format(
            "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`: {}", event) });
    return emit_impl(event, std::move(payload_json));
}

Expected<void> App::create_tray(TrayDefinition)
{
    return std::unexpected(Error { "this shell has no tray" });
}

bool App::has_tray_host() const
{
    return false;
}

Expected<std::filesystem::path> App::local_data_folder() const
{
    if (auto folder = absolute_folder(environment_variable("XDG_DATA_HOME")))
        return *folder / identity().identifier;
    if (auto home = absolute_folder(environment_variable("HOME")))
        return *home / ".local" / "share" / identity().identifier;
    return std::unexpected(unknown_path());
}

Expected<std::filesystem::path> App::roaming_data_folder() const
{
    if (auto folder = absolute_folder(environment_variable("XDG_CONFIG_HOME")))
        return *folder / identity().identifier;
    if (auto home = absolute_folder(environment_variable("HOME")))
        return *home / ".config" / identity().identifier;
    return std::unexpected(unknown_path());
}

Expected<std::filesystem::path> App::runtime_folder() const
{
    if (auto folder = absolute_folder(environment_variable("XDG_RUNTIME_DIR")))
        return *folder;
    auto uid = ::getuid();
    std::filesystem::path folder = fmt::format("/tmp/{}-{}", identity().identifier, uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(
            Error { fmt::format("failed to create {}: {}", folder.string(), std::strerror(errno)) });
    struct stat info { };
    if (::lstat(folder.c_str(), &info) != 0)
        return std::unexpected(
            Error { fmt::format("failed to read {}: {}", folder.string(), std::strerror(errno)) });
    if (!S_ISDIR(info.st_mode) || info.st_uid != uid)
        return std::unexpected(
            Error { fmt::format("{} is not a private folder of this user", folder.string()) });
    return folder;
}

} // namespace palvo::shell
