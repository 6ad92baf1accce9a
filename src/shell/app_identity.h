#pragma once

#include <string>

namespace palvo::shell {

struct AppIdentity {
    std::string product_name; // "Palvo": also the log file's name
    std::string executable_name;
    std::string version;
    std::string identifier; // names the per-user folders and the single-instance objects
};

} // namespace palvo::shell
