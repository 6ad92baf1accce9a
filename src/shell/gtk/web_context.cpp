// The web context: where pages come from (the app's scheme, served from the
// embedded table) and where WebKit keeps its data.
#include "shell/gtk/web_context.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "shell/gtk/app_uri.h"
#include "shell/gtk/glib_ptr.h"
#include "shell/gtk/log_target.h"
#include "shell/gtk/preferred_languages.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

namespace palvo::shell::gtk {

namespace {

// Builds a WebKit context whose custom scheme is answered in process, by a callback. A request
// goes through serve_request, which turns its URI into a path, asks the asset server and wraps the
// answer with make_response; one that has no path, or whose handling does not finish, ends in
// finish_not_found. The AssetServer sits on the heap as the callback's user data, so it outlives
// make_web_context.
void finish_not_found(WebKitURISchemeRequest* request)
{
    GErrorPtr error { g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found") };
    webkit_uri_scheme_request_finish_error(request, error.get());
}

GObjectPtr<WebKitURISchemeResponse> make_response(AssetResponse response)
{
    auto body = std::make_unique<std::string>(std::move(response.body));
    // Size and pointer are read before the call below: body.release() is one of its arguments,
    // evaluated in no fixed order, and leaves body null.
    auto const size = body->size();
    auto* data = body->data();
    GBytesPtr bytes { g_bytes_new_with_free_func(
        data, size, [](gpointer owned) { std::unique_ptr<std::string> { static_cast<std::string*>(owned) }; },
        body.release()) }; // the bytes own the body now
    auto stream = adopt_gobject(g_memory_input_stream_new_from_bytes(bytes.get()));

    auto answer = adopt_gobject(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status), nullptr);
    webkit_uri_scheme_response_set_content_type(answer.get(), response.content_type.c_str());
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", response.content_type.c_str());
    if (!response.access_control_allow_origin.empty())
        soup_message_headers_append(
            headers, "Access-Control-Allow-Origin", response.access_control_allow_origin.c_str());
    webkit_uri_scheme_response_set_http_headers(answer.get(), headers); // takes the headers over
    return answer;
}

void serve_request(WebKitURISchemeRequest* request, AssetServer const& assets)
{
    auto path = app_path_and_query(webkit_uri_scheme_request_get_uri(request));
    if (!path || !assets) {
        finish_not_found(request);
        return;
    }
    // The asset server's own status travels in the response, so a 404 from it still reaches the
    // page with headers and body, whereas finish_not_found fails the load.
    auto response = make_response(assets(*path));
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

GObjectPtr<WebKitWebsiteDataManager> make_data_manager(WebContextOptions const& options)
{
    // One missing folder is enough: with data_folder set and cache_folder empty, data_folder goes
    // unused too.
    if (!options.data_folder || !options.cache_folder)
        return adopt_gobject(webkit_website_data_manager_new_ephemeral());
    // Named strings keep the c_str() pointers valid until the manager has been constructed.
    auto data = options.data_folder->string();
    auto cache = options.cache_folder->string();
    return adopt_gobject(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
}

// navigator.languages and Intl's default locale follow the user's languages.
void set_preferred_languages(WebKitWebContext* context)
{
    auto tags = preferred_languages(system_locale_names());
    if (tags.empty())
        return;
    // The list borrows the characters of tags, which must therefore stay alive and unchanged until
    // the call; the null entry marks its end.
    std::vector<char const*> list;
    for (auto const& tag : tags)
        list.push_back(tag.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_preferred_languages(context, list.data());
}

} // namespace

GObjectPtr<WebKitWebContext> make_web_context(AssetServer assets, WebContextOptions const& options)
{
    auto manager = make_data_manager(options);
    auto context = adopt_gobject(webkit_web_context_new_with_website_data_manager(manager.get()));

    webkit_web_context_register_uri_scheme(
        context.get(), std::string(app_scheme).c_str(),
        [](WebKitURISchemeRequest* request, gpointer data) {
            // An exception must not unwind into WebKit's C frames, and a request left unanswered
            // would keep its load pending, so an unfinished one is answered as an error.
            bool finished
                = run_guarded(log_target, [&] { serve_request(request, *static_cast<AssetServer*>(data)); });
            if (!finished)
                finish_not_found(request);
        },
        std::make_unique<AssetServer>(std::move(assets)).release(), // the context owns it now
        [](gpointer data) { std::unique_ptr<AssetServer> { static_cast<AssetServer*>(data) }; });

    // The context owns its security manager, so this pointer is borrowed and not adopted.
    auto* security = webkit_web_context_get_security_manager(context.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, std::string(app_scheme).c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(app_scheme).c_str());

    set_preferred_languages(context.get());
    webkit_web_context_set_automation_allowed(context.get(), options.automation_allowed);
    return context;
}

} // namespace palvo::shell::gtk
