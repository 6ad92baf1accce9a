// Content types of served files. The sniffer knows only what the pages need told
// apart from their names: HTML documents (the entry page behind a fallback) and the
// web fonts, whose names say nothing of their type to the extension table.
#include "config/content_type.h"

#include <array>
#include <cctype>
#include <utility>

namespace palvo::config {

namespace {
// The HTML openings browsers sniff for, in capitals; each must be followed by " " or ">".
constexpr std::array<std::string_view, 17> html_openings {
    "<!DOCTYPE HTML",
    "<HTML",
    "<HEAD",
    "<SCRIPT",
    "<IFRAME",
    "<H1",
    "<DIV",
    "<FONT",
    "<TABLE",
    "<A",
    "<STYLE",
    "<TITLE",
    "<B",
    "<BODY",
    "<BR",
    "<P",
    "<!--",
};

bool opens_with(std::string_view body, std::string_view opening)
{
    if (body.size() <= opening.size())
        return false;
    for (std::size_t at = 0; at < opening.size(); ++at)
        if (std::toupper(static_cast<unsigned char>(body[at])) != opening[at])
            return false;
    char after = body[opening.size()];
    return after == ' ' || after == '>';
}

bool is_html_document(std::string_view body)
{
    auto start = body.find_first_not_of("\t\n\f\r ");
    if (start == std::string_view::npos)
        return false;
    body.remove_prefix(start);
    for (auto opening : html_openings)
        if (opens_with(body, opening))
            return true;
    return false;
}

// Empty when the leading bytes say nothing we know.
std::string_view sniffed_type(std::string_view body)
{
    if (body.starts_with("wOFF") || body.starts_with("wOF2"))
        return "application/font-woff";
    if (is_html_document(body))
        return "text/html";
    return {};
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types_by_extension { {
    { "css", "text/css" },
    { "less", "text/css" },
    { "sass", "text/css" },
    { "styl", "text/css" },
    { "csv", "text/csv" },
    { "html", "text/html" },
    { "ico", "image/vnd.microsoft.icon" },
    { "js", "text/javascript" },
    { "mjs", "text/javascript" },
    { "json", "application/json" },
    { "jsonld", "application/ld+json" },
    { "mp4", "video/mp4" },
    { "bin", "application/octet-stream" },
    { "rtf", "application/rtf" },
    { "svg", "image/svg+xml" },
    { "txt", "text/plain" },
} };

std::string_view type_by_extension(std::string_view path)
{
    auto dot = path.rfind('.');
    auto extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (auto const& [known, type] : types_by_extension)
        if (extension == known)
            return type;
    return "text/html";
}
} // namespace

std::string_view asset_content_type(std::string_view body, std::string_view path)
{
    if (!path.ends_with(".svg")) {
        if (auto sniffed = sniffed_type(body); !sniffed.empty())
            return sniffed;
    }
    return type_by_extension(path);
}

} // namespace palvo::config
