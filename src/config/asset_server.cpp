// Serving the embedded pages: a request's path becomes a key, looked up with three
// fallbacks so that any unknown path of our origin gets the entry page. A file that
// does not decompress counts as missing. Responses carry only Content-Type and
// Access-Control-Allow-Origin: no content security policy is configured.
#include "config/asset_server.h"

#include "base/log.h"
#include "base/utf8.h"
#include "config/asset_path.h"
#include "config/content_type.h"
#include "config/log_target.h"

#include <fmt/format.h>

#include <optional>

namespace palvo::config {

namespace {

struct Found {
    std::string key;
    std::string body;
};

std::optional<Found> look_up(FrontendAssetTable const& table, std::string_view path)
{
    auto key = asset_key(path);
    auto body = table.get(key);
    if (!body) {
        log::debug(log_target, "{}", body.error().message);
        return std::nullopt;
    }
    return Found { std::move(key), std::move(*body) };
}

std::optional<Found> look_up_with_fallbacks(FrontendAssetTable const& table, std::string const& path)
{
    if (auto found = look_up(table, path))
        return found;
    log::debug(log_target, "Asset `{}` not found; fallback to {}.html", path, path);
    if (auto found = look_up(table, path + ".html"))
        return found;
    log::debug(log_target, "Asset `{}` not found; fallback to {}/index.html", path, path);
    if (auto found = look_up(table, path + "/index.html"))
        return found;
    log::debug(log_target, "Asset `{}` not found; fallback to index.html", path);
    return look_up(table, "index.html");
}
} // namespace

shell::AssetResponse serve_asset(FrontendAssetTable const& table, std::string_view path_and_query)
{
    auto path = requested_asset_path(path_and_query);
    auto found = look_up_with_fallbacks(table, path);
    if (!found) {
        std::string error = "Asset `index.html` not found";
        log::error(log_target, "{}", error);
        return { .status = 500,
            .content_type = "text/plain",
            .body = std::move(error),
            .access_control_allow_origin = std::string(shell::app_origin) };
    }
    if (found->key.ends_with(".html"))
        found->body = to_utf8_lossy(found->body);
    auto content_type = asset_content_type(found->body, path);
    return { .status = 200,
        .content_type = std::string(content_type),
        .body = std::move(found->body),
        .access_control_allow_origin = std::string(shell::app_origin) };
}

shell::AssetServer make_asset_server(FrontendAssetTable table)
{
    return [table](std::string_view path_and_query) { return serve_asset(table, path_and_query); };
}

} // namespace palvo::config
