#pragma once

#include <string>
#include <string_view>

namespace palvo::config {

// The path a request asks for: query and fragment cut off, one trailing "/" dropped,
// percent-decoded and read as UTF-8 (lossy); empty becomes "index.html", otherwise one
// leading "/" is dropped. "/%61pp-icon.svg?x" asks for "app-icon.svg".
std::string requested_asset_path(std::string_view path_and_query);

// The table key of a path: "/" and "\" both separate segments, runs of them count as
// one, "." segments are dropped and ".." segments kept. "a\\./b//c" is "/a/b/c".
std::string asset_key(std::string_view path);

} // namespace palvo::config
