#pragma once

#include <string_view>

namespace palvo::config {

// The Content-Type of a served file, from its body and the path that was asked for:
// ".svg" by extension; else an HTML document or a web font recognised by its leading
// bytes; else by the text after the path's last "." ("text/html" when unknown).
std::string_view asset_content_type(std::string_view body, std::string_view path);

} // namespace palvo::config
